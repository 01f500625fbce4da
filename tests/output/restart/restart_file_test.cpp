/*
 * Writes restart files from a small model, splits them into records and checks their lengths, the
 * place of values in them, the refusal of damaged ones and the state that a restarted model takes
 * from them. The fixture holds one scenario from which each model is made afresh, so a change to
 * the scenario reaches the writing and the reading side alike. Both sides meet in the one file
 * rso.opt of the scenario's directory, and a test therefore writes it before it calls `restarted`.
 * Fixed records have to match exactly, while a section of the further record that does not fit
 * costs only a warning.
 */
#include "output/restart/restart_file.hpp"

#include <functional>
#include <limits>
#include <tuple>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/restart_records.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"
#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// All extents differ, so that none can stand in for another.
constexpr int W = 2;   // waterbodies
// The second basin shares the first one's waterbody, so three branches make two waterbodies.
constexpr int B = 3;   // branches
// The branches have 3 + 2 + 2 active segments, and each adds a boundary segment at both ends: 7 +
// 6 = 13.
constexpr int S = 13;  // segments
// Five active layers, with a boundary layer above and one below.
constexpr int K = 7;   // layers
constexpr int E = 5;   // epiphyton groups
constexpr int G = 4;   // zooplankton groups
// With four zooplankton groups this makes 26.
constexpr int C = 22 + G;
constexpr int N = 11;  // classes
constexpr int cells = K * S;

class RestartFile : public ::testing::Test {
 protected:
  RestartFile() { scenario.simulate({{1, 10.0}, {DO, 8.0}}); }

  /// A model as it stands when the restart file is to be read.
  Model set_up() const {
    // Each call finishes the scenario anew, so no state passes from the model that was written to
    // the one that is restarted, except through the file.
    Model model = scenario.finish();
    model.envrprf = {C, N};
    model.aeration.states = List<AeratorState>(aerators);
    model.aeration.aeration_mixing_factor = PerCell(model.grid.shape);
    return model;
  }

  Model started() const {
    Model model = set_up();
    init_model_state(model, scenario.directory());
    return model;
  }

  std::vector<std::string> write(const Model& model) const {
    // The rates are taken from the model at this moment, and a file of an earlier call is
    // replaced.
    write_restart_file(model, LastingRates(model), scenario.directory(), "rso.opt");
    return split_records(files.read("rso.opt"));
  }

  Model restarted() const {
    Model model = set_up();
    // The flag has to be set and the fixed records read before the initialisation. The supplement
    // comes last, because the rates that it fills are built from the initialised model.
    model.options.restart_input_on = true;
    read_restart_file(model, scenario.directory());
    init_model_state(model, scenario.directory());
    LastingRates rates(model);
    read_restart_supplement(model, rates, scenario.directory());
    return model;
  }

  std::string error_with(const std::string& bytes) const {
    // The bytes stay behind as rso.opt, so a later `restarted` would read them too.
    files.write("rso.opt", bytes);
    return error_message([&] { restarted(); });
  }

  void add_pipe() {
    // Each call appends one more pipe between the same two segments, which lengthens the pipes'
    // record by one entry.
    Pipe& pipe = scenario.pipe(3, 11);
    pipe.pipe_diameter = pipe.pipe_length = 1;
  }

  /// The records of a run whose plants, pump and aerator no longer hold their initial state.
  std::vector<std::string> write_plants_pump_and_aerator() const {
    // The scenario needs a pump and an aerator by now, since the first of each is changed here;
    // `add_all_with_supplementary_state` provides both.
    Model model = started();
    model.macrophytes.macrophyte_biomass.fill(77);
    model.structures.pumps(1).pump_on = true;
    model.aeration.states(1).aerator_cumulative_mass = 9;
    return write(model);
  }

  // Gives the further record more to hold than the kinetic rates. It acts on the scenario and on
  // `aerators`, so only models set up after the call have these features.
  void add_all_with_supplementary_state() {
    scenario.pump(3, 0);
    scenario.outflow(1, 1.0, 2.5);
    scenario.model.options.selective_withdrawal_on = true;
    aerators = 1;
    Waterbody& waterbody = scenario.model.waterbodies(1);
    waterbody.macrophytes(1) = {.macrophyte_group_on = true, .macrophyte_initial_concentration = 2};
    waterbody.turbulence.eddy_viscosity_formula = EddyViscosityFormula::tke1;
    waterbody.turbulence.roughness_height_factor = 24;
    scenario.manning_friction(0.03);
  }

  // The members below take their values from the scenario, so it has to be declared before them.
  Scenario scenario{
      {Basin{.segments = 3, .layers = 5}, Basin{.segments = 2, .layers = 5, .same_waterbody = true},
       Basin{.segments = 2, .layers = 5}},
      {.epiphyton = E, .macrophytes = 1, .zooplankton = G}};
  const ScratchDirectory& files = scenario.files();
  const int DO = scenario.model.layout.dissolved_oxygen_index;
  int aerators = 0;
};

TEST(RestartFileName, ShowsHundredthsWhenWrittenMoreOftenThanDaily) {
  // The fraction is cut, not rounded, and a single digit gets a blank before it: 0.0625 is 6.25
  // hundredths and shows as `_ 6`.
  EXPECT_EQ(restart_file_name(152.3, 1.0), "rso152.opt");
  EXPECT_EQ(restart_file_name(152.5, 0.5), "rso152_50.opt");
  EXPECT_EQ(restart_file_name(123.0625, 0.0625), "rso123_ 6.opt");
}

TEST(RestartFileName, ADayBeforeDayZeroCarriesItsSign) {
  // The whole part is cut towards zero, so for -0.75 it is 0 and could not carry the sign by
  // itself. Without the minus sign, days -0.75 and 0.75 would share a name.
  EXPECT_EQ(restart_file_name(-0.75, 0.25), "rso-0_75.opt");
  EXPECT_EQ(restart_file_name(-0.25, 0.25), "rso-0_25.opt");
  EXPECT_EQ(restart_file_name(-1.0, 0.25), "rso-1_ 0.opt");
  EXPECT_EQ(restart_file_name(-12.0625, 0.0625), "rso-12_ 6.opt");
  EXPECT_EQ(restart_file_name(-1.5, 1.0), "rso-1.opt");
  EXPECT_EQ(restart_file_name(-0.5, 1.0), "rso-0.opt");
  EXPECT_EQ(restart_file_name(0.0, 0.25), "rso0_ 0.opt");
  EXPECT_EQ(restart_file_name(-0.0, 1.0), "rso0.opt");
  // A schedule of fiftieths from day -1 reaches day -0.9 a little off it, on either side.
  double day = -1;
  for (int n = 0; n < 5; ++n) day += 0.02;
  EXPECT_EQ(restart_file_name(day, 0.02), "rso-0_90.opt");
  // By tenths from day -1, day 0 comes out a rounding below it, and is day 0 all the same.
  day = -1;
  for (int n = 0; n < 10; ++n) day += 0.1;
  // Makes certain that the sum does fall short of zero, as otherwise the next line would not test
  // the lost minus sign.
  ASSERT_LT(day, 0.0);
  EXPECT_EQ(restart_file_name(day, 0.1), "rso0_ 0.opt");
}

/// The days of a schedule are sums of its frequency, each a little off the day that it means.
TEST(RestartFileName, NamesTheDayThatTheScheduleMeant) {
  struct Case {
    int outputs;  ///< after the first date
    double frequency;
    const char* name;
  };
  // The name has to undo the rounding of the sum without rounding real fractions. A sum just under
  // 10.7 must give 70 and not 69, whereas two thirds remain 66, and 4 x 0.249 = 0.996 remains 99
  // instead of moving to the next day. Frequencies below a hundredth get more digits, filled with
  // zeros in place of the blank: 5 x 0.005 = 0.025 gives `025`.
  for (const auto& [outputs, frequency, name] : {
           Case{0, 0.02, "rso10_ 0.opt"},
           Case{5, 0.02, "rso10_10.opt"},
           Case{30, 0.02, "rso10_60.opt"},
           Case{35, 0.02, "rso10_70.opt"},
           Case{50, 0.02, "rso11_ 0.opt"},
           Case{3, 0.01, "rso10_ 3.opt"},
           Case{10, 0.1, "rso11_ 0.opt"},
           Case{7, 0.7, "rso14_90.opt"},
           Case{2, 1.0 / 3, "rso10_66.opt"},
           Case{3, 1.0 / 3, "rso11_ 0.opt"},
           Case{4, 0.249, "rso10_99.opt"},
           Case{3, 0.1, "rso10_30.opt"},
           // More often than every hundredth, with as many digits as keep the days apart.
           Case{5, 0.005, "rso10_025.opt"},
           Case{200, 0.005, "rso11_000.opt"},
           Case{7, 0.001, "rso10_007.opt"},
           Case{3, 0.0002, "rso10_0006.opt"},
           Case{3, 0.00001, "rso10_00003.opt"},
           // In every step, always the day of the date.
           Case{4, 0.0, "rso10_ 0.opt"},
       }) {
    double day = 10;
    // Adding step by step gathers the rounding errors of a schedule; a single multiplication would
    // round only once and miss them.
    for (int n = 0; n < outputs; ++n) day += frequency;
    EXPECT_EQ(restart_file_name(day, frequency), name) << outputs << " x " << frequency;
  }
  // Past a whole day the sum can fall short of it; the name still shows the day meant.
  EXPECT_EQ(restart_file_name(159.99999999, 1.0), "rso160.opt");
}

TEST_F(RestartFile, RecordsHaveTheirLengths) {
  // Each call makes a new model, so the lengths follow what the test has added to the scenario in
  // the meantime.
  const auto lengths = [this] {
    std::vector<int> found;
    for (const std::string& record : write(started()))
      found.push_back(static_cast<int>(record.size()));
    return found;
  };
  // The lengths are those of the contents alone, without the length fields around them. The first
  // record, for example, has 32 + 16 x 2 + 8 x 26 x 3 = 688 bytes.
  std::vector expected{32 + 16 * W + 8 * C * B,
                       16 + 28 * W,
                       64 + 8 * W,
                       24 + 56 * W,
                       80 * B + 16 * W,
                       80 * B,
                       16 * B + 40 * K * B + 16 * K * C * B,
                       24 * B,
                       24 * S + 24 * cells,
                       4 * W + 16 * S,
                       12 * S + 4 + 8 * B,
                       56 * cells,
                       992 * cells + 32 * cells * C + 8 * cells * E,
                       208 * cells + 8 * cells * G,
                       8 * cells,
                       24 * cells};
  // After the fixed records, the first active segment of each branch, after a tag and a version.
  // Water quality keeps the rates of its last update in the further record, the last of all.
  expected.push_back(16 + 4 + 4 * B);
  // The length of the further record is taken from the file itself, so here only its presence as
  // record 18 is tested.
  expected.push_back(lengths().back());
  EXPECT_THAT(lengths(), ElementsAreArray(expected));

  add_pipe();
  add_pipe();
  // The pipes come after the sixteen fixed records and before the last two, with 624 bytes for
  // each pipe.
  expected.insert(expected.end() - 2, 624 * 2);
  EXPECT_THAT(lengths(), ElementsAreArray(expected));

  scenario.model.options.envrprf_on = true;
  // One place further forward, so this record lies before that of the pipes. It has 408 + 2200 +
  // 2288 + 416 = 5312 bytes.
  expected.insert(expected.end() - 3, 408 + 200 * N + 8 * C * N + 16 * C);
  // The further record then also holds the day of the last sample and the sums of the depths: a
  // count, the number of classes, and three numbers and one weight for each class.
  expected.back() += 4 + 24 + 8 * N;
  EXPECT_THAT(lengths(), ElementsAreArray(expected));

  add_all_with_supplementary_state();
  // Only growth is asked of the further record; its new length is then adopted, so that the
  // comparison below shows that no other record changed.
  EXPECT_GT(lengths().back(), expected.back());
  expected.back() = lengths().back();
  EXPECT_THAT(lengths(), ElementsAreArray(expected));
}

TEST_F(RestartFile, ArraysAreWholeWithTheFirstIndexFastest) {
  Model model = started();
  model.branches(2).masses.CMBRT(DO) = 1.5;
  model.branches(3).downstream.layer_mass(4, DO) = 2.5;
  model.heat.segment_ice_cover(3) = true;
  model.constituents.start_concentration(4, 3, DO) = 3.5;
  // The array gets its shape first, because the next line writes into one of its cells.
  model.fluxes.kinetic_flux_integrals(120) = PerCell(model.grid.shape);
  model.fluxes.kinetic_flux_integrals(120)(4, 3) = 4.5;
  const std::vector<std::string> records = write(model);

  // Records are counted from 1. `first_byte` skips the leading bytes that are not reals, and
  // `reals_before` counts the 8-byte numbers after them.
  const auto real = [&](int record, int first_byte, int reals_before) {
    return value_at<double>(records[record - 1], first_byte + 8 * reals_before);
  };
  // The place of layer 4 in segment 3, counted from 0: two whole columns of 7 layers and three
  // more cells, 17 in all.
  constexpr int cell = 3 + 2 * K;
  // Branch 2 follows the C values of branch 1, after 16 + 4 x 2 = 24 bytes of other content.
  EXPECT_EQ(real(1, 16 + 4 * W, C + DO - 1), 1.5);
  // The first three terms skip what lies before the downstream masses. Then come two whole
  // branches of K x C values, DO - 1 columns of layers, and three layers.
  EXPECT_EQ(real(7, 0, 2 * B + 2 * K * B + K * C * B + 2 * K * C + K * (DO - 1) + 3), 2.5);
  // Segments 2 and 3 stand at bytes 4 and 8, four bytes each. A true value is stored as -1, not as
  // 1.
  EXPECT_EQ(value_at<std::int32_t>(records[10], 4), 0);
  EXPECT_EQ(value_at<std::int32_t>(records[10], 8), -1);
  EXPECT_EQ(real(13, 0, (2 + 2 * C + DO - 1) * cells + cell), 3.5);
  // The integral numbered 120 has 119 others before it, each filling a whole grid of cells.
  EXPECT_EQ(real(13, 0, (2 + 3 * C + E + 1 + 119) * cells + cell), 4.5);
}

TEST_F(RestartFile, OneThatIsMissingCutOrDamagedIsRefused) {
  // Nothing has been written yet, so this has to be the first check.
  EXPECT_EQ(error_message([&] { restarted(); }), "rso.opt: the file does not exist");
  EXPECT_THAT(error_with("Not a restart file\n"), HasSubstr("rso.opt, record 1: "));

  scenario.pump(3, 0);
  const std::vector<std::string> records = write(started());
  const std::string whole = join_records(records);
  std::size_t start = 0;
  for (std::size_t n = 0; n < records.size(); ++n) {
    const std::string place = "rso.opt, record " + std::to_string(n + 1) + ": ";
    // A record takes 8 bytes more than its contents, for a 4-byte length field before them and
    // another after them.
    const std::size_t end = start + records[n].size() + 8;
    // The cuts fall within the leading length field, in the middle of the record and one byte
    // before its end.
    for (const std::size_t size : {start + 2, (start + end) / 2, end - 1}) {
      EXPECT_THAT(error_with(whole.substr(0, size)), HasSubstr(place));
    }
    for (const std::size_t length_field : {start, end - 4}) {
      std::string damaged = whole;
      // Flipping one bit makes the two length fields of the record disagree, first by way of the
      // leading one and then of the trailing one.
      damaged[length_field] ^= 8;
      EXPECT_THAT(error_with(damaged), HasSubstr(place));
    }
    start = end;
  }
  // Here the file ends exactly between two records, so no length is wrong and only the absence of
  // the next record can be noticed.
  EXPECT_THAT(error_with(join_records({records.begin(), records.begin() + 15})),
              HasSubstr("record 16: the file ends too early"));
}

TEST_F(RestartFile, ValuesThatNoRunCouldHaveWrittenAreRefused) {
  struct Damage {
    int record;
    int offset;
    std::string bytes;
    const char* field;
  };
  const std::string not_a_number = bytes_of(std::numeric_limits<double>::quiet_NaN());
  const std::vector<std::string> records = write(started());
  // Most values lie just outside their range: with 7 layers KMIN gets 8, and IMIN gets 0 although
  // segments count from 1. Offsets are bytes within the record, so in record 10 byte 4 belongs to
  // the second waterbody.
  for (const Damage& damage : std::initializer_list<Damage>{
           {1, 0, bytes_of(-1), "NIT"},
           {1, 8, bytes_of(K + 1), "KMIN"},
           {1, 12, bytes_of(0), "IMIN"},
           {2, 0, bytes_of(2), "time_step_schedule_cursor"},
           {2, 4, bytes_of(0), "cursor"},
           {3, 0, not_a_number, "JDAY"},
           {3, 8, bytes_of(0.0), "elapsed_seconds"},
           {3, 16 + 8 * W, bytes_of(0.0), "DLT"},
           {9, 8, not_a_number, "Z"},
           {10, 4, bytes_of(K), "waterbody_surface_layer"},
           {10, 4 * W + 8, bytes_of(1), "KTI"},
       }) {
    std::vector<std::string> damaged = records;
    // The new bytes replace as many old ones, so every length stays right and only the value can
    // be the cause of the refusal.
    damaged[damage.record - 1].replace(damage.offset, damage.bytes.size(), damage.bytes);
    // The blank after the name keeps a short one such as `Z` from being found at the start of a
    // longer word.
    EXPECT_THAT(error_with(join_records(damaged)), HasSubstr(damage.field + std::string(" ")));
  }
}

TEST_F(RestartFile, ASupplementarySectionOfTheWrongLengthIsRefused) {
  add_all_with_supplementary_state();
  std::vector<std::string> records = write(started());
  constexpr std::size_t first_section = 20;  // after the tag and the version
  // A section starts with a number of counts, then come the counts at 4 bytes each, and then its
  // length.
  const std::size_t counts = value_at<std::uint32_t>(records.back(), first_section);
  // This reaches the first byte of the length: with two counts, for example, byte 20 + 4 + 8 = 32.
  records.back()[first_section + 4 + 4 * counts] ^= 8;
  EXPECT_EQ(error_with(join_records(records)),
            "rso.opt, record 18: the state of the macrophytes has the wrong length");
}

/// After a step that added or removed a layer the surface cells keep the areas that the change gave
/// them, which the level gives again only to within their last bits.
TEST_F(RestartFile, TheSurfaceCellsOfAChangedGridComeBack) {
  // Taken before the layer change, to show below that the change adds exactly one record.
  const std::size_t fixed_records = write(started()).size();
  Model changed = started();
  changed.waterbodies(1).waterbody_layer_changed = true;
  const int KT = changed.waterbodies(1).waterbody_surface_layer;
  // An area that tells its segment, such as 1003 for segment 3, and that the water level would not
  // give.
  const auto made_up = [](int I) { return 1000.0 + I; };
  for (const int JB : changed.waterbodies(1).branches()) {
    for (const int I : changed.branches(JB).all_segments_and_boundaries()) {
      changed.geometry.cell_area_1(KT, I) = made_up(I);
    }
  }
  std::vector<std::string> records = write(changed);
  ASSERT_EQ(records.size(), fixed_records + 1);

  const Model found = restarted();
  EXPECT_TRUE(found.waterbodies(1).waterbody_layer_changed);
  EXPECT_FALSE(found.waterbodies(2).waterbody_layer_changed);
  for (const LoopCursors at : each_branch(found)) {
    for (const int I : found.branches(at.JB).all_segments_and_boundaries()) {
      const double area = found.geometry.cell_area_1(at.KT, I);
      // This tests both directions: the changed waterbody has exactly the made-up areas, bit for
      // bit, and the other one has none of them.
      EXPECT_EQ(area == made_up(I), at.JW == 1) << I;
      // The second area and the volume have to agree with the restored area, or the surface cell
      // would contradict itself.
      EXPECT_EQ(found.geometry.cell_area_2(at.KT, I), area);
      EXPECT_EQ(found.geometry.cell_volume(at.KT, I), area * found.grid.segment_length(I));
    }
  }

  const std::string record = "rso.opt, record " + std::to_string(fixed_records + 1);
  const int last = found.grid.shape.segments;
  for (const double wrong : {std::numeric_limits<double>::quiet_NaN(), -1.0}) {
    std::vector<std::string> broken = records;
    // The record ends with the area of the last segment, so its last 8 bytes are that number.
    broken.back().replace(broken.back().size() - 8, 8, bytes_of(wrong));
    EXPECT_EQ(error_with(join_records(broken)),
              record + ": gives the surface cell of segment " + std::to_string(last) +
                  " an area that is no finite number of square metres");
  }
}

TEST_F(RestartFile, OneOfAnotherModelIsRefused) {
  const std::string own = join_records(write(started()));
  // Puts this fixture's file into the directory of the other scenario and reads only the fixed
  // records, where the refusal has to come.
  const auto error_in = [&](const Scenario& other) {
    other.files().write("rso.opt", own);
    Model model = other.finish();
    return error_message([&] { read_restart_file(model, other.directory()); });
  };
  // The default scenario has one waterbody, one branch and 22 constituents, hence 32 + 16 + 8 x 22
  // = 224 bytes.
  EXPECT_THAT(error_in(Scenario()),
              testing::EndsWith("record 1: holds 688 bytes where this model needs 224, so it was "
                                "written for another model: one of another grid, or with other "
                                "constituents, groups or structures"));

  scenario.model.options.envrprf_on = true;
  // The first sixteen records still fit. The model then expects its additional record where the
  // file already has the one of the first active segments.
  EXPECT_THAT(error_in(scenario), HasSubstr("record 17: holds "));
}

TEST_F(RestartFile, EachFeatureAloneAddsOneRecordAndLeavesTheOthersAsTheyAre) {
  // All the models below are copies of this one, so their fixed records can differ only through
  // the feature that was added.
  const Model plain = started();
  std::vector<std::string> fixed_records = write(plain);
  // Water quality alone writes the further record already; each feature adds its section to it.
  ASSERT_TRUE(fixed_records.back().starts_with("PELMARIDON STATE"));
  // The length with the kinetic rates alone, which each added section has to exceed.
  const std::size_t rates_only = fixed_records.back().size();
  fixed_records.pop_back();
  for (const auto& add_feature : std::initializer_list<std::function<void(Model&)>>{
           [](Model& m) { m.options.macrophytes_active = true; },
           [](Model& m) { m.structures.pumps = List<Pump>(1); },
           [](Model& m) { m.options.selective_withdrawal_on = true; },
           [](Model& m) { m.aeration.states = List<AeratorState>(1); },
           [](Model& m) {
             m.waterbodies(2).turbulence.eddy_viscosity_formula = EddyViscosityFormula::tke1;
           }}) {
    Model model = plain;
    add_feature(model);
    std::vector<std::string> records = write(model);
    EXPECT_TRUE(records.back().starts_with("PELMARIDON STATE"));
    EXPECT_GT(records.back().size(), rates_only);
    records.pop_back();
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary records.
    EXPECT_TRUE(records == fixed_records);
  }
}

// With nothing in the water that absorbs light, no later update would bring the new value in.
TEST_F(RestartFile, ATracerRunTakesTheLightExtinctionOfItsOwnControlFile) {
  Scenario tracer;
  tracer.simulate(ConstituentLayout::dissolved_solids_index);
  // A pump has state that goes into the further record, so there is one to read even without water
  // quality.
  tracer.pump(3, 0);
  // Changes the shared tracer scenario, so the two models differ in nothing but this value.
  const auto started_with = [&](double extinction) {
    tracer.model.waterbodies(1).light.water_extinction = extinction;
    Model model = tracer.finish();
    init_model_state(model, tracer.directory());
    return model;
  };
  const Model first = started_with(0.25);
  LastingRates rates(first);
  write_restart_file(first, rates, tracer.directory(), "rso.opt");

  Model second = started_with(0.75);
  // Only the supplement is read here, on top of a model that is already initialised with 0.75.
  read_restart_supplement(second, rates, tracer.directory());
  EXPECT_THAT(second.warnings.pending(), IsEmpty());
  // The supplement was written with 0.25, which must not replace the value of the second model.
  EXPECT_EQ(second.heat.EXT(2, 2), 0.75);
}

TEST_F(RestartFile, TheSupplementaryStateComesBack) {
  add_all_with_supplementary_state();
  add_pipe();
  scenario.model.waterbodies(2).outputs.snapshot.on = true;
  scenario.model.waterbodies(1).balance.volume_balance_on = true;
  Model model = started();
  RunStatistics& tallies = model.statistics;
  // Three different numbers, so that an exchange of two of them would show.
  std::tie(tallies.active_cell_count, tallies.max_active_cells, tallies.min_active_cells) =
      std::tuple(40, 52, 31);
  tallies.volume_error_told = tallies.porosity_floor_told = true;
  model.macrophytes.macrophyte_biomass(6, 4, 3, 1) = 77;
  model.structures.pumps(1).pump_on = true;
  model.branches(1).outlets(1).structure_elevation = 3.25;
  model.selective.next_tower_update_day = 1.125;
  model.aeration.states(1).aerator_cumulative_mass = 9;
  // Both segments get the same new friction, but only segment 3 lies in the waterbody with the
  // tke1 formula. After the restart segment 11 is back at the 0.03 of the scenario.
  model.grid.friction_coefficient(3) = model.grid.friction_coefficient(11) = 0.05;
  // Turns tke1 into tke during the run. The scenario still asks for tke1, so the tke found below
  // can only come from the file.
  model.waterbodies(1).turbulence.give_up_wall_function();
  const std::string supplement = write(model).back();

  // A record that this run has no use for may lie before it.
  scenario.model.structures.pipes.clear();
  // The file still holds the record of the pipe, although the scenario has none any more; the
  // supplement has to be found behind it.
  const Model continued = restarted();
  EXPECT_THAT(continued.warnings.pending(), IsEmpty());
  EXPECT_EQ(continued.macrophytes.macrophyte_biomass(6, 4, 3, 1), 77);
  EXPECT_TRUE(continued.structures.pumps(1).pump_on);
  EXPECT_EQ(continued.branches(1).outlets(1).structure_elevation, 3.25);
  EXPECT_EQ(continued.selective.next_tower_update_day, 1.125);
  EXPECT_EQ(continued.aeration.states(1).aerator_cumulative_mass, 9);
  EXPECT_EQ(continued.grid.friction_coefficient(3), 0.05);
  EXPECT_EQ(continued.grid.friction_coefficient(11), 0.03) << "it does not follow the flow there";
  EXPECT_EQ(continued.waterbodies(1).turbulence.eddy_viscosity_formula, EddyViscosityFormula::tke);
  const RunStatistics& run = continued.statistics;
  EXPECT_EQ(std::tuple(run.active_cell_count, run.max_active_cells, run.min_active_cells),
            std::tuple(40, 52, 31));
  EXPECT_TRUE(run.volume_error_told);
  EXPECT_TRUE(run.porosity_floor_told);
  // Writing the restored model again has to give the same bytes, which also covers state that is
  // not compared one by one above.
  EXPECT_TRUE(write(continued).back() == supplement);
}

TEST_F(RestartFile, SupplementaryStateThatIsMissingOrDoesNotFitStartsAnewWithAWarning) {
  add_all_with_supplementary_state();
  const Array<double, 4> seeded = started().macrophytes.macrophyte_biomass;
  // Written while the scenario has one pump; the second one is added only afterwards.
  std::vector<std::string> records = write_plants_pump_and_aerator();

  scenario.pump(4, 0);
  const Model with_another_pump = restarted();
  // Exactly one warning: the section of the pumps no longer fits, while the aerator's 9 below
  // shows that its neighbours are still used.
  EXPECT_THAT(with_another_pump.warnings.pending(), ElementsAre(HasSubstr("the pumps")));
  EXPECT_FALSE(with_another_pump.structures.pumps(1).pump_on);
  EXPECT_EQ(with_another_pump.aeration.states(1).aerator_cumulative_mass, 9);

  // Holds `records` by reference, so each call writes them as they stand by then.
  const auto expect_all_anew = [&] {
    files.write("rso.opt", join_records(records));
    const Model continued = restarted();
    EXPECT_EQ(continued.warnings.pending().size(), 7U);
    EXPECT_TRUE(continued.macrophytes.macrophyte_biomass == seeded);
    EXPECT_FALSE(continued.selective.restored);
  };
  // The tag fills bytes 0 to 15, so this byte belongs to the version number.
  ++records.back()[16];  // another version
  expect_all_anew();
  // Without the further record the outcome has to be the same as with one of an unknown version.
  records.pop_back();
  expect_all_anew();
}

TEST_F(RestartFile, ARecordOfTheFirstVersionInItsEarlierLayoutKeepsTheSectionsThatFit) {
  add_all_with_supplementary_state();
  const Array<double, 4> seeded = started().macrophytes.macrophyte_biomass;
  std::vector<std::string> records = write_plants_pump_and_aerator();

  // The macrophytes' section a value shorter, and no kinetic rates at the end.
  const std::vector<std::string> sections = split_sections(records.back());
  std::string plants = sections.at(0);
  // Drops the last number of the section. The length that the section states is lowered to match,
  // so that it reads as whole but of another layout, not as cut.
  plants.resize(plants.size() - sizeof(double));
  // Counted within the section: 4 bytes for the number of counts and 4 for each of them.
  const std::size_t length_at = 4 + 4 * value_at<std::uint32_t>(plants, 0);
  const auto length = value_at<std::uint64_t>(plants, length_at) - sizeof(double);
  plants.replace(length_at, sizeof length, bytes_of(length));
  // Keeps the 16 bytes of the tag, then puts in version 1 and the shortened section.
  std::string early = records.back().substr(0, 16) + bytes_of(std::int32_t{1}) + plants;
  // Sections 1 to 4 follow unchanged, and what comes after them is left out.
  for (const std::size_t position : {1, 2, 3, 4}) early += sections.at(position);
  records.back() = early;
  files.write("rso.opt", join_records(records));

  const Model continued = restarted();
  EXPECT_TRUE(continued.structures.pumps(1).pump_on);
  EXPECT_EQ(continued.aeration.states(1).aerator_cumulative_mass, 9);
  // The 77 of the written run is not taken over; the plants start from their initial state again.
  EXPECT_TRUE(continued.macrophytes.macrophyte_biomass == seeded);
  const std::vector<std::string>& told = continued.warnings.at_start();
  // Each of the two warnings has to name its section and give the earlier layout as the reason.
  // Other warnings may stand beside them, but none about the pumps, whose section was read.
  EXPECT_THAT(told, Contains(AllOf(HasSubstr("the macrophytes"), HasSubstr("earlier layout"))));
  EXPECT_THAT(told, Contains(AllOf(HasSubstr("the kinetic rates"), HasSubstr("earlier layout"))));
  EXPECT_THAT(told, Not(Contains(HasSubstr("the pumps"))));
}

}  // namespace
}  // namespace pelmaridon
