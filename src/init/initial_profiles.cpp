#include "init/initial_profiles.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/loop_cursors.hpp"
#include "model/natural_ranges.hpp"
#include "setup/control_cards.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

using Source = InitialValue::Source;

/// What a block of a profile file holds, with the names by which its heading may call it.
struct Quantity {
  std::string what;  ///< for messages, such as "initial DO"
  std::vector<std::string> names;
  /// What its values are held to; none for the headings alone.
  std::optional<ValueRange> range = std::nullopt;
};

bool is_letter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

/// Whether `text` holds `word` at `at` as a word of its own.
bool word_at(std::string_view text, std::string_view word, std::size_t at) {
  const std::size_t end = at + word.size();
  return !word.empty() && text.substr(at, word.size()) == word &&
         (at == 0 || !is_letter(text[at - 1])) && (end == text.size() || !is_letter(text[end]));
}

/// Whether `heading` holds `name` as a word of its own anywhere, whatever the case of its letters.
bool names(std::string_view heading, std::string_view name) {
  const std::string text = to_upper(heading);
  const std::string word = to_upper(name);
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (word_at(text, word, at)) return true;
  }
  return false;
}

/// Whether `heading` begins with `name`, after the word "initial" if it has it, whatever the case
/// of its letters. A heading names what it holds first; words further on may only describe it, as
/// "suspended sediment" does solids or "corrected for temperature" a reading of oxygen.
bool begins_with(std::string_view heading, std::string_view name) {
  constexpr std::string_view initial = "INITIAL";
  const std::string text = to_upper(trim_left(heading));
  std::string_view rest = text;
  if (word_at(rest, initial, 0)) rest = trim_left(rest.substr(initial.size()));
  return word_at(rest, to_upper(name), 0);
}

bool names(std::string_view heading, const Quantity& quantity) {
  return std::ranges::any_of(quantity.names,
                             [heading](const std::string& name) { return names(heading, name); });
}

bool begins_with(std::string_view heading, const Quantity& quantity) {
  return std::ranges::any_of(
      quantity.names, [heading](const std::string& name) { return begins_with(heading, name); });
}

Quantity temperature_quantity() {
  ValueRange range = natural::range_of(natural::water_temperature, 1);
  range.quantity = "the initial temperature";
  return {"initial temperature", {"temperature"}, std::move(range)};
}

/// `JW` is the waterbody whose values it holds, or 0 for the headings alone.
Quantity constituent_quantity(const Model& model, int JC, int JW = 0) {
  const ConstituentLabels& labels = model.labels.constituents(JC);
  const std::string label(trim(labels.label));
  const bool salt = JW > 0 && model.waterbodies(JW).equation_of_state.salinity_density();
  ValueRange range = salt ? natural::salt_water_range(model.layout, JC, label, 1)
                          : natural::concentration_range(model.layout, JC, label, 1);
  range.quantity = "the initial concentration of " + label;
  return {"initial " + label, {label, std::string(trim(labels.short_name))}, std::move(range)};
}

/// The range of `field` of the control file, which the profiles of its quantity share.
ValueRange control_file_range(std::string_view field, std::string quantity) {
  ValueRange range = natural::range_of(find_field_range(control_file_ranges(), field)->bound, 1);
  range.quantity = std::move(quantity);
  return range;
}

Quantity epiphyton_quantity(int group) {
  const std::string name = "initial epiphyton " + std::to_string(group);
  return {name, {"epiphyton"}, control_file_range("initial_epiphyton", "the " + name)};
}

Quantity sediment_quantity() {
  return {"initial sediment",
          {"sediment"},
          control_file_range("initial_sediment", "the initial sediment")};
}

/// Every quantity that a block can hold.
std::vector<Quantity> all_quantities(const Model& model) {
  std::vector<Quantity> all{temperature_quantity()};
  for (const int JC : model.labels.constituents.numbers()) {
    all.push_back(constituent_quantity(model, JC));
  }
  all.push_back(epiphyton_quantity(1));
  all.push_back(sediment_quantity());
  return all;
}

/// The blocks of a file come in the order of the initial values that ask for them, and nothing
/// else marks them, so a file written for other values or switches is read into the wrong
/// quantities. The customary heading of a block begins with the name of what it holds: one that
/// begins with another quantity, and names the one due nowhere, shows the fault.
void check_heading(const TextReader& in, const Quantity& due, const std::vector<Quantity>& all) {
  const std::string_view heading = in.line();
  if (names(heading, due)) return;
  for (const Quantity& other : all) {
    if (!begins_with(heading, other)) continue;
    in.reject("the heading names " + other.names.front() + ", but this block is read for " +
              due.names.front() +
              ": the file has a block only for each simulated quantity whose initial value asks "
              "for it, in a fixed order, so it was written for other initial values or switches");
  }
}

/// The initial values of one quantity in one waterbody, held to its natural range: each value of
/// a profile file at its place, or the one value of the control file at its own. Those of the
/// temperature are also looked at whole: water in deg F is 32 or more, and nowhere below 38 once it
/// is above 3.3 deg C.
class RangeFindings {
 public:
  explicit RangeFindings(const ValueRange& range) : range_(range) {}

  void look_at(double value, const Place& place) {
    if (values_++ == 0) first_place_ = place;
    lowest_ = std::min(lowest_, value);
    if (value >= range_.low && value <= range_.high) return;
    if (beyond_++ == 0) beyond_place_ = place;
  }

  /// The warnings, and a likely cause for each should the computation fail.
  void report(Warnings& warnings, const natural::Bound* whole_field) const {
    if (values_ == 0) return;
    const auto warn = [&](const Place& place, const std::string& reason) {
      warnings.input.add_likely_cause(place, reason);
    };
    const std::string among = values_ == 1 ? ""
                                           : " in " + std::to_string(beyond_) + " of the " +
                                                 std::to_string(values_) +
                                                 " values read, the first of them here";
    if (beyond_ > 0) {
      warn(beyond_place_, range_.quantity + " is " + range_.bounds + among + "; " + range_.reason);
      return;
    }
    if (whole_field != nullptr && lowest_ >= whole_field->low) {
      warn(first_place_, std::string(whole_field->quantity) + " is " +
                             natural::bounds_text(*whole_field) +
                             (values_ == 1 ? ""
                                           : " in the " + std::to_string(values_) +
                                                 " values read, of which this is the first") +
                             "; " + std::string(whole_field->reason));
    }
  }

 private:
  const ValueRange& range_;
  int values_ = 0;
  int beyond_ = 0;
  double lowest_ = std::numeric_limits<double>::infinity();
  Place first_place_;
  Place beyond_place_;
};

/// A title line and then one block for each profile. The file is opened when first read from.
class ProfileFile {
 public:
  ProfileFile(const Directory& directory, std::string name, const std::vector<Quantity>& all)
      : directory_(directory), name_(std::move(name)), all_(all) {}

  /// `layer_note` tells, should the block not fit, where its count of values comes from.
  void read_block(const Quantity& quantity, const std::string& what, Range layers, Column values,
                  RangeFindings* findings, const std::string& layer_note) {
    if (!reader_) reader_.emplace(directory_, name_).next_line("title");
    try {
      reader_->skip_lines(2, what);
      check_heading(*reader_, quantity, all_);
      if (layers.empty()) return;
      reader_->next_line(what).skip(TextReader::field_width);
      reader_->list(what, layers.first, layers.last, {}, [&](int K) {
        values(K) = reader_->real(what);
        if (findings != nullptr) findings->look_at(values(K), reader_->place());
      });
    } catch (const InputError& error) {
      throw InputError(error.place(), error.reason() + layer_note);
    }
  }

 private:
  const Directory& directory_;
  std::string name_;
  const std::vector<Quantity>& all_;
  std::optional<TextReader> reader_;
};

/// Which layers of a segment take a value that all segments share.
enum class Reach { wet_layers, all_layers };

/// The first values of one waterbody. The order of the calls is that of the blocks in its files.
class InitialValues {
 public:
  InitialValues(const Model& model, int JW, const Directory& directory,
                const std::vector<Quantity>& all)
      : model_(model),
        JW_(JW),
        vertical_(directory, model.waterbodies(JW).files.vertical_profile_file_name, all),
        longitudinal_(directory, model.waterbodies(JW).files.longitudinal_profile_file_name, all) {}

  /// Holds the values to the quantity's range, and warns of those beyond it.
  void fill(const Quantity& quantity, const InitialValue& initial, Plane field, Warnings& warnings,
            const natural::Bound* whole_field = nullptr) {
    std::optional<RangeFindings> findings;
    if (quantity.range) findings.emplace(*quantity.range);
    RangeFindings* const found = findings ? &*findings : nullptr;
    if (found != nullptr && initial.source == Source::uniform) {
      found->look_at(initial.value, initial.place);
    }
    fill_shared(quantity, initial, field, Reach::wet_layers, found);
    for (const LoopCursors at : each_branch(model_, JW_)) {
      fill_by_segment(quantity, initial, field, at, found);
    }
    if (found != nullptr) found->report(warnings, whole_field);
  }

  /// Acts on a uniform value or a vertical profile.
  void fill_shared(const Quantity& quantity, const InitialValue& initial, Plane field, Reach reach,
                   RangeFindings* findings = nullptr) {
    const Waterbody& waterbody = model_.waterbodies(JW_);
    PerLayer profile(model_.dimensions.layer_count);
    if (initial.source == Source::uniform) {
      profile.fill(initial.value);
    } else if (initial.source == Source::vertical_profile) {
      const Range layers{waterbody.waterbody_surface_layer, waterbody.waterbody_bottom_layer};
      vertical_.read_block(quantity, quantity.what, layers, profile, findings,
                           layer_note(layers, "its deepest segment"));
    } else {
      return;
    }
    for (const LoopCursors at : each_branch(model_, JW_)) {
      for (const int I : at.segments()) {
        const Range layers = reach == Reach::all_layers ? one_to(profile.extent())
                                                        : model_.grid.wet_layers(at.KT, I);
        for (const int K : layers) field(K, I) = profile(K);
      }
    }
  }

  /// Acts on a profile for every segment.
  void fill_by_segment(const Quantity& quantity, const InitialValue& initial, Plane field,
                       const LoopCursors& at, RangeFindings* findings = nullptr) {
    if (initial.source != Source::longitudinal_profile) return;
    for (const int I : at.segments()) {
      const Range layers = model_.grid.wet_layers(at.KT, I);
      longitudinal_.read_block(quantity, quantity.what + " of segment " + std::to_string(I), layers,
                               field.slice(I), findings,
                               layer_note(layers, "segment " + std::to_string(I)));
    }
  }

 private:
  /// A block holds a value for each layer from the surface layer down, and the initial levels and
  /// the layer heights decide which that is: a level or a height in feet shifts every block.
  std::string layer_note(Range layers, const std::string& bed) const {
    const Waterbody& waterbody = model_.waterbodies(JW_);
    const int count = layers.size();
    std::string note =
        "; the block is read as " + std::to_string(count) + (count == 1 ? " value" : " values") +
        ", one for each layer from the surface layer, " + std::to_string(layers.first) +
        ", to the bed of " + bed + ", layer " + std::to_string(layers.last) +
        ", and the surface layer follows from the initial water levels and the "
        "layer heights of " +
        waterbody.files.geometry_file_name +
        ", so a level or a height in another unit shifts every block";
    for (const std::string& level : waterbody.levels_outside_grid) note += "\n" + level;
    return note;
  }

  const Model& model_;
  int JW_;
  ProfileFile vertical_;
  ProfileFile longitudinal_;
};

void fill_constituents(Model& model, int JW, InitialValues& values) {
  ConstituentState& state = model.constituents;
  for (const int JC : state.active_constituent_list) {
    const Plane field = state.constituent_concentration.slice(JC);
    values.fill(constituent_quantity(model, JC, JW),
                model.waterbodies(JW).initial.initial_constituent_concentration(JC), field,
                model.warnings);
    for (const LoopCursors at : each_branch(model, JW)) {
      for (const int I : at.segments()) {
        for (const int K : model.grid.wet_layers(at.KT, I)) {
          state.start_concentration(K, I, JC) = state.solved_concentration(K, I, JC) = field(K, I);
        }
      }
    }
  }
}

/// Unlike those of the constituents, the segments' blocks come branch by branch, then by group.
void fill_epiphyton(Model& model, int JW, InitialValues& values) {
  const List<EpiphytonPresence>& groups = model.waterbodies(JW).epiphyton;
  const auto for_active_groups = [&](auto fill) {
    for (const int group : groups.numbers()) {
      if (!groups(group).epiphyton_group_active) continue;
      fill(epiphyton_quantity(group), groups(group).initial_epiphyton,
           model.epiphyton.EPI.slice(group));
    }
  };
  for_active_groups([&](const Quantity& quantity, const InitialValue& initial, Plane field) {
    values.fill_shared(quantity, initial, field, Reach::all_layers);
  });
  for (const LoopCursors at : each_branch(model, JW)) {
    for_active_groups([&](const Quantity& quantity, const InitialValue& initial, Plane field) {
      values.fill_by_segment(quantity, initial, field, at);
    });
  }
}

/// The input gives the sediment per area of bed; the model holds it per volume of the cell above.
void fill_sediment(Model& model, int JW, InitialValues& values) {
  const Waterbody& waterbody = model.waterbodies(JW);
  SedimentCompartment& sediment = model.sediment;
  for (const int JB : waterbody.branches()) {
    for (const int I : model.branches(JB).all_segments()) {
      sediment.sediment_decay_rate.slice(I).fill(waterbody.sediment.initial_sediment_decay_rate);
    }
  }
  if (!waterbody.sediment.sediment_on) return;

  values.fill(sediment_quantity(), waterbody.initial.initial_sediment, sediment.SED,
              model.warnings);
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        double& SED = sediment.SED(K, I);
        SED = SED / model.surface.H2(K, I) * waterbody.sediment.initial_sediment_factor;
        sediment.SEDP(K, I) = waterbody.kinetics.organic_p_ratio * SED;
        sediment.SEDN(K, I) = waterbody.kinetics.organic_n_ratio * SED;
        sediment.SEDC(K, I) = waterbody.kinetics.organic_c_ratio * SED;
      }
    }
  }
}

}  // namespace

void read_initial_profiles(Model& model, const Directory& directory) {
  const std::vector<Quantity> all = all_quantities(model);
  for (const int JW : model.waterbodies.numbers()) {
    InitialValues values(model, JW, directory, all);
    values.fill(temperature_quantity(), model.waterbodies(JW).initial.initial_temperature,
                model.heat.T1, model.warnings, &natural::initial_water_temperature);
    fill_constituents(model, JW, values);
    fill_epiphyton(model, JW, values);
    fill_sediment(model, JW, values);
  }
  model.heat.T2 = model.heat.T1;
}

}  // namespace pelmaridon
