#pragma once

// Spillways, gates, pipes and pumps.

#include "model/constants.hpp"
#include "model/outlets.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// One end of a structure.
struct StructureEnd {
  int segment = 0;  ///< not above 0: the water leaves the model
  int branch = 0;
  int waterbody = 0;
  InflowPlacement placement;  ///< of water that arrives here
  int top_layer = 0;          ///< limits of the zone of water that is drawn here
  int bottom_layer = 0;

  bool in_model() const { return segment > 0; }
};

/// Which outlet carries a structure's flow in the step.
struct Intake {
  enum class Kind {
    none,
    outlet_slot,  ///< `outlets`(number) of the upstream branch
    withdrawal,   ///< `withdrawals`(number), at the upstream end
    reversed,     ///< `withdrawals`(number), at the downstream end
  };
  Kind kind = Kind::none;
  int number = 0;
};

/// What the four kinds have in common.
struct HydraulicStructure {
  Place place;            ///< of the line that defines it
  Place elevation_place;  ///< of its crest, sill, invert or intake, where the control file gives it
  StructureEnd upstream;
  StructureEnd downstream;
  bool lateral = true;  ///< it draws at the side of its segment, not at the end of the branch

  double flow = 0;  ///< in this step, negative when reversed; 0 in an idle pump [m3/s]
  Intake intake;
};

/// Flow = coefficient x head^exponent.
struct WeirLaw {
  double coefficient = 0;
  double exponent = 0;
};

/// Flow = coefficient x head^head_exponent x opening^opening_exponent.
struct OrificeLaw {
  double coefficient = 0;
  double head_exponent = 0;
  double opening_exponent = 0;
};

struct Spillway : HydraulicStructure {
  double spillway_crest_elevation = 0;  ///< [m]
  WeirLaw free;
  WeirLaw submerged;
  GasTransferCoefficients gas;
};

/// What the series of a gate gives.
enum class GateControl {
  opening,         ///< any word but these:
  opening_b,       ///< "B": also the opening, which the steady start takes into account
  flow,            ///< "FLOW"
  sill_elevation,  ///< "ZGT"
};

struct Gate : HydraulicStructure {
  GateControl gate_control = GateControl::opening;
  bool gate_interpolate = false;
  double gate_opening = 0;         ///< [m], or the flow [m3/s]
  double gate_sill_elevation = 0;  ///< [m]
  double gate_egt2_elevation = 0;  ///< where not 0, the water is drawn here instead [m]
  OrificeLaw free_orifice;
  OrificeLaw submerged_orifice;
  WeirLaw free_weir;
  WeirLaw submerged_weir;
  GasTransferCoefficients gas;
};

/// The unsteady flow within a pipe, from one step to the next.
struct PipeSolverState {
  Array<double, 1> pipe_node_depth{pipe_node_count};         ///< [m]
  Array<double, 1> pipe_node_velocity{pipe_node_count};      ///< [m/s]
  Array<double, 1> pipe_node_depth_old{pipe_node_count};     ///< a sub-step earlier [m]
  Array<double, 1> pipe_node_velocity_old{pipe_node_count};  ///< [m/s]
  double pipe_substep = 0;        ///< the last one; 0 before the first solution [s]
  double pipe_flow_previous = 0;  ///< of the last step, without the dynamic factor [m3/s]

  // The rest follows from these, so a restart or a repeated step brings it back too.
  bool pipe_first_solution() const { return pipe_substep == 0; }
  bool pipe_closed() const { return pipe_flow_previous == 0; }
};

struct Pipe : HydraulicStructure {
  double pipe_upstream_invert = 0;    ///< [m]
  double pipe_downstream_invert = 0;  ///< [m]
  double pipe_diameter = 0;           ///< [m]
  double pipe_length = 0;             ///< [m]
  double pipe_manning_n = 0;          ///< [s/m^(1/3)]
  double pipe_minor_loss = 0;         ///< [-]
  bool pipe_dynamic_on = false;       ///< a series gives the factor below
  double pipe_dynamic_factor = 0;     ///< on the flow [-]
  PipeSolverState solver;
};

/// Its one line of limits holds the layers of `upstream` and the placement of `downstream`.
struct Pump : HydraulicStructure {
  double pump_centreline_elevation = 0;  ///< [m]
  double pump_start_day = 0;
  double pump_end_day = 0;
  double pump_on_elevation = 0;   ///< [m]
  double pump_off_elevation = 0;  ///< [m]
  double pump_flow = 0;           ///< while it runs [m3/s]
  bool pump_dynamic_on = false;   ///< a series gives the three elevations and the flow
  bool pump_on = false;
};

struct HydraulicStructures {
  List<Spillway> spillways;
  List<Pump> pumps;
  List<Pipe> pipes;
  List<Gate> gates;
};

}  // namespace pelmaridon
