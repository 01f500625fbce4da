#include "init/initial_profiles.hpp"

#include <optional>
#include <string>
#include <utility>

#include "model/loop_cursors.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

using Source = InitialValue::Source;

/// A title line and then one block for each profile. The file is opened when first read from.
class ProfileFile {
 public:
  ProfileFile(const Directory& directory, std::string name)
      : directory_(directory), name_(std::move(name)) {}

  void read_block(const std::string& quantity, Range layers, Column values) {
    if (!reader_) reader_.emplace(directory_, name_).next_line("title");
    reader_->skip_lines(2, quantity);
    if (layers.empty()) return;
    reader_->next_line(quantity).skip(TextReader::field_width);
    reader_->list(quantity, layers.first, layers.last, {},
                  [&](int K) { values(K) = reader_->real(quantity); });
  }

 private:
  const Directory& directory_;
  std::string name_;
  std::optional<TextReader> reader_;
};

/// Which layers of a segment take a value that all segments share.
enum class Reach { wet_layers, all_layers };

/// The first values of one waterbody. The order of the calls is that of the blocks in its files.
class InitialValues {
 public:
  InitialValues(const Model& model, int JW, const Directory& directory)
      : model_(model),
        JW_(JW),
        vertical_(directory, model.waterbodies(JW).files.vertical_profile_file_name),
        longitudinal_(directory, model.waterbodies(JW).files.longitudinal_profile_file_name) {}

  void fill(const std::string& quantity, const InitialValue& initial, Plane field) {
    fill_shared(quantity, initial, field, Reach::wet_layers);
    for (const LoopCursors at : each_branch(model_, JW_)) {
      fill_by_segment(quantity, initial, field, at);
    }
  }

  /// Acts on a uniform value or a vertical profile.
  void fill_shared(const std::string& quantity, const InitialValue& initial, Plane field,
                   Reach reach) {
    const Waterbody& waterbody = model_.waterbodies(JW_);
    PerLayer profile(model_.dimensions.layer_count);
    if (initial.source == Source::uniform) {
      profile.fill(initial.value);
    } else if (initial.source == Source::vertical_profile) {
      vertical_.read_block(
          quantity, {waterbody.waterbody_surface_layer, waterbody.waterbody_bottom_layer}, profile);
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
  void fill_by_segment(const std::string& quantity, const InitialValue& initial, Plane field,
                       const LoopCursors& at) {
    if (initial.source != Source::longitudinal_profile) return;
    for (const int I : at.segments()) {
      longitudinal_.read_block(quantity + " of segment " + std::to_string(I),
                               model_.grid.wet_layers(at.KT, I), field.slice(I));
    }
  }

 private:
  const Model& model_;
  int JW_;
  ProfileFile vertical_;
  ProfileFile longitudinal_;
};

void fill_constituents(Model& model, int JW, InitialValues& values) {
  ConstituentState& state = model.constituents;
  for (const int JC : state.active_constituent_list) {
    const Plane field = state.constituent_concentration.slice(JC);
    values.fill("initial " + std::string(trim(model.labels.constituents(JC).label)),
                model.waterbodies(JW).initial.initial_constituent_concentration(JC), field);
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
      fill("initial epiphyton " + std::to_string(group), groups(group).initial_epiphyton,
           model.epiphyton.EPI.slice(group));
    }
  };
  for_active_groups([&](const std::string& quantity, const InitialValue& initial, Plane field) {
    values.fill_shared(quantity, initial, field, Reach::all_layers);
  });
  for (const LoopCursors at : each_branch(model, JW)) {
    for_active_groups([&](const std::string& quantity, const InitialValue& initial, Plane field) {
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

  values.fill("initial sediment", waterbody.initial.initial_sediment, sediment.SED);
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
  for (const int JW : model.waterbodies.numbers()) {
    InitialValues values(model, JW, directory);
    values.fill("initial temperature", model.waterbodies(JW).initial.initial_temperature,
                model.heat.T1);
    fill_constituents(model, JW, values);
    fill_epiphyton(model, JW, values);
    fill_sediment(model, JW, values);
  }
  model.heat.T2 = model.heat.T1;
}

}  // namespace pelmaridon
