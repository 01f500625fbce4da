/*
 * Writes a waterbody's results as text blocks, one set for each date. The constructor registers
 * the file with its header and a rule for restarts, and `write` then puts down the opening lines
 * of the date followed by one record for each branch. `BranchBlocks` builds such a record in its
 * constructor, appending to a single `Record` in a fixed sequence. Blocks carry a label but no
 * segment number, so a reader has to follow that sequence. The `FileSet` must have opened its
 * files before `write` is called.
 */
#include "output/contour_block_output.hpp"

#include <array>

#include "model/loop_cursors.hpp"
#include "output/day_field.hpp"
#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

// The label fills columns 1 to 9 and the day columns 10 to 21, so day 64.5 is shown as `64.5000`
// ending in column 21. A restart finds its place by both, so label and field have to change
// together.
constexpr std::string_view date_label = "New date ";
constexpr DayField day_field{.first_column = 10, .width = 12, .decimals = 4};

constexpr ListLayout integers{.format = integer_format(8), .per_line = 9, .gap = 2};
constexpr ListLayout reals{.format = exponent_format(13, 6), .per_line = 9, .gap = 2};
constexpr ListLayout header_reals{.format = exponent_format(13, 6), .per_line = 8, .gap = 2};
constexpr ListLayout derived_reals{.format = fixed_format(10, 3), .per_line = 9, .gap = 2};

// The layout a reader needs before the first date: for each branch its first and last segment,
// then the bottom layer of each segment between them.
Record header(const Model& model, int JW) {
  const GridDimensions& counts = model.dimensions;
  Record record;
  add_title_lines(record, model.labels).integer(counts.branch_count, 8);
  add_values(record.new_line(), integers, std::array{counts.segment_count, counts.layer_count});
  for (const int JB : model.waterbodies(JW).branches()) {
    const Range segments = model.branches(JB).all_segments();
    add_values(record.new_line(), integers, std::array{segments.first, segments.last});
    add_values(record.new_line(), integers, segments, model.grid.segment_bottom_layer);
  }
  add_values(record.new_line(), header_reals, model.grid.segment_length);
  add_values(record.new_line(), header_reals, all_layer_heights(model));

  // The count comes before the names, one to a line, and tells a reader where the header ends.
  // These are the active constituents, while the blocks hold those selected for the waterbody.
  const std::vector<int>& active = model.constituents.active_constituent_list;
  record.new_line().integer(std::ssize(active), 8);
  for (const int JC : active) record.new_line().text(model.labels.constituents(JC).short_name);
  return record;
}

/// The date, the surface layer, and the tributaries of the whole model.
Record opening_lines(const Model& model, const Waterbody& waterbody) {
  const Calendar& date = model.calendar;
  Record record = day_field.line(model.time.JDAY, date_label);
  record.skip(5).text(date.month_name()).skip(5).integer(date.GDAY, 2);
  record.skip(5).integer(date.calendar_year, 4);
  record.new_line().integer(waterbody.waterbody_surface_layer, 8);

  const auto tributaries = model.tributaries.first(model.dimensions.tributary_count);
  add_values(record.new_line(), reals, tributaries, [](const Tributary& each) { return each.QTR; });
  add_values(record.new_line(), reals, tributaries, [](const Tributary& each) { return each.TTR; });
  for (const Tributary& tributary : tributaries) {
    // Values stand one to a line without a name, in the order of the tributaries and then of each
    // one's own list. Constituents that this waterbody does not print are left out.
    for (const int JC : tributary.files.constituent_list) {
      if (!waterbody.outputs.constituent_output_switch(JC)) continue;
      record.new_line().number(tributary.CTR(JC), reals.format);
    }
  }
  return record;
}

/// The lines of one branch.
class BranchBlocks {
 public:
  // Hydrodynamics has to come first: it puts `CUS` on the record's first line without a line
  // break, whereas later blocks begin with one.
  BranchBlocks(const Model& model, const LoopCursors& at) : model_(model), at_(at) {
    add_hydrodynamics();
    add_water_quality();
  }

  const Record& record() const { return record_; }

 private:
  /// Begins a block, and stands where its values go.
  Record& block(std::string_view label) { return record_.new_line().text(label, 38).new_line(); }

  Range wet_layers(int I) const { return model_.grid.wet_layers(at_.KT, I); }

  /// A block for each segment, from layer `top` to its bottom.
  template <class Value>
  void add_columns(std::string_view label, int top, const Value& value) {
    // The label is repeated for each segment, so the place of a block among those of its label
    // tells which segment it belongs to.
    for (const int I : at_.segments()) {
      add_values(block(label), reals, model_.grid.wet_layers(top, I),
                 [&](int K) { return value(K, I); });
    }
  }

  void add_hydrodynamics() {
    const BranchFlowState& flows = model_.branches(at_.JB).flows;
    record_.integer(at_.CUS, 8);
    add_values(record_.new_line(), reals, std::array{flows.QIN, flows.outflow.flow});
    // Starts one layer below the surface layer, so these columns are one value shorter than those
    // of `U`.
    add_columns("BHR", at_.KT + 1, model_.surface.BHR1);
    add_columns("U", at_.KT, model_.hydro.U);
    // These three have a single value per segment, so one block serves the whole branch.
    add_values(block("QC"), reals, at_.segments(), model_.flow_check.QC);
    add_values(block("Z"), reals, at_.segments(), model_.surface.Z);
    add_values(block("KTI"), integers, at_.segments(), model_.surface.KTI);
    add_columns("Temperature", at_.KT, model_.heat.T2);
  }

  void add_water_quality() {
    const Waterbody& waterbody = model_.waterbodies(at_.JW);
    for (const PrintedQuantity& each : selected_constituents(model_, at_.JW)) {
      add_columns(each.labels->output_name, at_.KT, each);
    }
    for (const int group : one_to(model_.dimensions.epiphyton_group_count)) {
      if (!waterbody.epiphyton(group).epiphyton_output_switch) continue;
      // All groups share one label; just their order, by group number, tells them apart.
      add_columns("Epiphyton", at_.KT, model_.epiphyton.EPI.slice(group));
    }
    if (waterbody.outputs.sediment_output_on) {
      for (const PrintedSediment& sediment : printed_sediments(model_.sediment)) {
        add_columns(sediment.block_label, at_.KT, sediment.values);
      }
    }
    for (const int group : waterbody.macrophytes.numbers()) {
      if (waterbody.macrophytes(group).macrophyte_output_on) add_macrophytes(group);
    }
    for (const PrintedQuantity& each : selected_derived(model_, at_.JW)) add_derived(each);
  }

  void add_macrophytes(int group) {
    for (const int I : at_.segments()) {
      ValueList values(block("Macrophytes"), reals);
      for (const int K : wet_layers(I)) {
        // For each wet layer K, the values of all columns J from `KTI` down to the bottom follow,
        // and the rows run on without a break between layers. With `KT` 4, `KTI` 3 and bottom
        // layer 5, two layers of three columns give six values.
        for (const int J : model_.grid.wet_layers(model_.surface.KTI(I), I)) {
          values.add(model_.macrophytes.macrophyte_column_concentration(J, K, I, group));
        }
      }
    }
  }

  /// One block holds the whole branch.
  void add_derived(const PrintedQuantity& quantity) {
    ValueList values(block(quantity.labels->output_name), derived_reals);
    for (const int I : at_.segments()) {
      // Segments follow one another without a mark, so splitting the block again takes the surface
      // layer and the bottom layers from the header.
      for (const int K : wet_layers(I)) values.add(quantity(K, I));
    }
  }

  const Model& model_;
  LoopCursors at_;
  Record record_;
};

}  // namespace

// The header is taken from the model as it stands here. The file belongs to the `FileSet`, which
// has to outlive this object. After a restart the file is cut at a date line, and so the blocks
// below that line go with it.
ContourBlockOutput::ContourBlockOutput(const Model& model, int JW, FileSet& files)
    : JW_(JW),
      file_(files.add({
          .name = model.waterbodies(JW).outputs.contour.file_name,
          .header = header(model, JW),
          .judge = judge_lines_beginning(
              date_label,
              day_field.cut_after_restart(model.time, model.waterbodies(JW).outputs.contour)),
      })) {}

void ContourBlockOutput::write(const Model& model) const {
  file_.write(opening_lines(model, model.waterbodies(JW_)));
  for (const LoopCursors at : each_branch(model, JW_))
    file_.write(BranchBlocks(model, at).record());
}

}  // namespace pelmaridon
