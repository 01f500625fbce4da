/*
 * Checks how a tower moves its outlet between ports to keep a monitored temperature near the
 * target. The table gives the port in use and the temperature, takes one step and looks at the
 * port chosen; the other tests follow a tower through its period and compare withdrawals with
 * outlets. Ports count from 1 in the order of the list, normally from the top down, and the chosen
 * port sets the elevation while the flow stays as it was.
 */
#include <gmock/gmock.h>

#include "dam.hpp"

namespace pelmaridon {
namespace {

constexpr double trickle = 1e-9;  ///< draws from one layer only [m3/s]

TEST(Tower, TakesOneDecisionByTheTemperatureThatItMonitors) {
  struct Case {
    const char* name;
    TowerLines tower;
    // 0 means that no port was chosen before. A number past the list, as from a taller tower, is
    // treated in the same way.
    int port;
    // Where a segment is monitored it should have no effect, and the first such cases give it a
    // value that would lead to the opposite decision.
    double release;  ///< of the last step, and of the combined outflow
    int next_port;
  };
  const std::vector ports{8.5, 6.5, 4.5, 2.5};  // at 19, 17, 15 and 13 deg C
  // The surface is at 10 m, so only the last of these ports is under water.
  const std::vector high_ports{12.0, 11.0, 10.0, 6.5};
  // A tower goes down when it is too warm and up when too cold. At port 4 with a target of 18,
  // port 1 at 19 is too warm and port 2 at 17 is the highest that will do. For a monitored
  // segment, a depth of 3 is the interface at 7 m and counts as the layer below it: 17 is under
  // 17.5, so the tower goes up. A depth of 2.9 finds 18, so it goes down. A depth of -4.9 is layer
  // 4, also at 18.
  const Case cases[] = {
      {"too warm", {.target = 12, .ports = ports}, 1, 19, 2},
      {"too warm at the bottom", {.target = 12, .ports = ports}, 4, 13, 4},
      {"past a port that is no lower", {.target = 12, .ports = {6.5, 8.5, 6.5, 2.5}}, 1, 17, 4},
      {"on target", {.target = 17, .ports = ports}, 2, 17, 2},
      {"too cold: the highest that is cool enough", {.target = 18, .ports = ports}, 4, 13, 2},
      {"too cold, but all above too warm", {.target = 14, .ports = ports}, 4, 13, 4},
      {"not to the surface or above", {.target = 30, .ports = high_ports}, 4, 17, 4},

      {"a mixed outflow too warm",
       {.target = 12, .ports = ports, .monitor_location = -2},
       1,
       13,
       2},
      {"and too cold", {.target = 30, .ports = ports, .monitor_location = -2}, 3, 13, 3},

      {"a depth on an interface is in the layer under it",
       {.target = 17.5, .ports = ports, .monitor_location = 8, .monitor_depth = 3},
       3,
       99,
       2},
      {"just above it",
       {.target = 17.5, .ports = ports, .monitor_location = 8, .monitor_depth = 2.9},
       3,
       0,
       4},
      {"a layer by its number",
       {.target = 17.5, .ports = ports, .monitor_location = 8, .monitor_depth = -4.9},
       3,
       0,
       4},
      {"a layer in the air is the surface",
       {.target = 19.5, .ports = ports, .monitor_location = 8, .monitor_depth = -1},
       3,
       0,
       4},
      {"another branch: one up, though it is warm there",
       {.target = 14, .ports = ports, .monitor_location = 8, .monitor_depth = 50},
       3,
       0,
       2},
      {"its own branch: not into warm water",
       {.target = 14, .ports = ports, .monitor_location = 2, .monitor_depth = 50},
       3,
       0,
       3},
      {"but into cool water",
       {.target = 17.5, .ports = ports, .monitor_location = 2, .monitor_depth = 50},
       3,
       0,
       2},
      {"nor into the air",
       {.target = 30, .ports = high_ports, .monitor_location = 8, .monitor_depth = 50},
       4,
       0,
       4},
      {"nor to a port that is no higher",
       {.target = 30, .ports = {6.5, 4.5, 6.5}, .monitor_location = 8, .monitor_depth = 50},
       3,
       0,
       3},

      {"left in the air", {.target = 17, .ports = high_ports}, 1, 17, 1},
      {"lowered by one", {.target = 17, .ports = high_ports, .auto_lowering = true}, 1, 17, 2},
      {"not at the surface", {.target = 17, .ports = high_ports, .auto_lowering = true}, 3, 17, 3},
      {"nor past the last", {.target = 17, .ports = {12.0, 11.0}, .auto_lowering = true}, 2, 17, 2},

      {"no port yet", {.target = 17, .ports = {11.0, 10.0, 6.5, 2.5}}, 0, 17, 3},
      {"and all in the air", {.target = 17, .ports = {12.0, 11.0}}, 0, 17, 2},
      {"the port of a taller tower", {.target = 17, .ports = ports}, 7, 17, 1},
  };
  for (const Case& c : cases) {
    Dam dam;
    OutletStructure& outlet = dam.add_outlet(0.5, trickle);
    outlet.control.tower_port = c.port;
    // When an outflow is monitored, the outlet's own temperature is made a wrong answer.
    outlet.release.temperature = c.tower.monitor_location < 0 ? 0.0 : c.release;
    dam.model.outputs.withdrawal_output_segments = {9, 4};
    // Location -2 is the second entry of this list; the first would give 0.
    dam.model.outputs.withdrawal_output_temperatures = {0.0, c.release};
    dam.start({.towers = {c.tower}});
    dam.step();
    EXPECT_EQ(outlet.control.tower_port, c.next_port) << c.name;
    // Ports count from 1, the vector from 0.
    EXPECT_EQ(outlet.structure_elevation, c.tower.ports[c.next_port - 1]) << c.name;
    EXPECT_EQ(outlet.QSTR, trickle) << c.name;
  }
}

TEST(Tower, HoldsItsOutletOnlyInItsPeriodAndRemembersThePort) {
  Dam dam(2);
  Withdrawal& withdrawal = dam.place_withdrawal(2, 3, 0.5, trickle);
  // Stays far above the target, so each decision goes one port down.
  withdrawal.release.temperature = 25;
  const TowerLines summer{.type = "WD",
                          .outlet = 2,
                          .yearly = true,
                          .start = 102,
                          .end = 104,
                          .target = 12,
                          .ports = {8.5, 6.5, 4.5, 2.5}};
  // Controls nothing, and must not disturb the tower after it.
  const TowerLines without_ports{.type = "WD", .outlet = 0};
  dam.start({.tower_interval = 1, .towers = {without_ports, summer}});

  std::vector<double> elevations;
  // On day 102 the tower starts from the top port and goes down one, to 6.5 m; 102.5 lies between
  // two updates, and 103 brings 4.5. On day 104 the card elevation returns. A year later the tower
  // goes on from the port it had, to 2.5 and not to 6.5.
  for (const double day : {100.0, 101.0, 102.0, 102.5, 103.0, 104.0, 365 + 102.0}) {
    dam.step(day);
    elevations.push_back(withdrawal.withdrawal_elevation);
  }
  EXPECT_THAT(elevations, ::testing::ElementsAre(0.5, 0.5, 6.5, 6.5, 4.5, 0.5, 2.5));
}

// An outlet with these values stays at port 3, as the table above shows, because port 2 has water
// of 17 deg C against a target of 14. A withdrawal moves up to it all the same.
TEST(Tower, OfAWithdrawalGoesUpWithoutLookingAtTheWaterAtThePort) {
  Dam dam(2);
  Withdrawal& withdrawal = dam.place_withdrawal(2, 3, 0.5, trickle);
  withdrawal.control.tower_port = 3;
  dam.start({.towers = {{.type = "WD",
                         .outlet = 2,
                         .target = 14,
                         .ports = {8.5, 6.5, 4.5, 2.5},
                         .monitor_location = 2,
                         .monitor_depth = 50}}});
  dam.step();
  EXPECT_EQ(withdrawal.withdrawal_elevation, 6.5);
}

}  // namespace
}  // namespace pelmaridon
