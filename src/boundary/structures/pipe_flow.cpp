#include "boundary/structures/pipe_flow.hpp"

#include <algorithm>
#include <cmath>

#include "boundary/structures/pipe_section.hpp"
#include "boundary/structures/pipe_solver.hpp"

namespace pelmaridon {
namespace {

constexpr double pipe_courant_number = 0.8;
constexpr double pipe_time_tolerance = 0.0001;  ///< [s]
constexpr int max_substeps = 10'000'000;

constexpr double min_submergence = 0.001;    ///< of the higher invert [m]
constexpr double min_head = 0.02;            ///< at the entrance [m]
constexpr double min_starting_flow = 0.001;  ///< for the first critical depth of a step [m3/s]

bool carries_water(const Pipe& pipe, EndLevels levels) {
  const double sill = std::max(pipe.pipe_upstream_invert, pipe.pipe_downstream_invert);
  const double entrance_depth = levels.upstream > levels.downstream
                                    ? levels.upstream - pipe.pipe_upstream_invert
                                    : levels.downstream - pipe.pipe_downstream_invert;
  return pipe.pipe_diameter != 0 && entrance_depth >= min_head &&
         std::max(levels.upstream, levels.downstream) > sill + min_submergence;
}

/// The levels that the water in the pipe feels. Where the pool at the lower end stands under the
/// critical depth, the water falls freely out of the pipe and leaves it at that depth.
class DrivingLevels {
 public:
  DrivingLevels(const Pipe& pipe, EndLevels pools, double flow)
      : levels_(pools),
        diameter_(pipe.pipe_diameter),
        forward_(pools.upstream > pools.downstream),
        exit_invert_(forward_ ? pipe.pipe_downstream_invert : pipe.pipe_upstream_invert) {
    if (pools.upstream >= pipe.pipe_upstream_invert + diameter_ &&
        pools.downstream >= pipe.pipe_downstream_invert + diameter_) {
      return;
    }
    const double critical_depth = pipe_critical_depth(flow, diameter_);
    free_outlet_ = critical_depth >= exit_level() - exit_invert_;
    if (free_outlet_) exit_level() = exit_invert_ + critical_depth;
  }

  EndLevels levels() const { return levels_; }

  void follow(double flow) {
    if (free_outlet_) exit_level() = exit_invert_ + pipe_critical_depth(flow, diameter_);
  }

 private:
  double& exit_level() { return forward_ ? levels_.downstream : levels_.upstream; }

  EndLevels levels_;
  double diameter_;
  bool forward_;
  double exit_invert_;
  bool free_outlet_ = false;
};

/// The speed that the head could give without friction [m/s].
double free_fall_speed(EndLevels levels) {
  const double head = std::max(std::abs(levels.upstream - levels.downstream), min_head);
  return std::sqrt(2.0 * gravity_acceleration * head);
}

/// By the Courant rule; the last two share what is left, so that none is very short.
double substep_length(const Pipe& pipe, double speed, double time_left) {
  const double substep = pipe_courant_number * pipe_point_spacing(pipe) / speed;
  if (substep > time_left) return time_left;
  return 2.0 * substep > time_left ? time_left * 0.5 : substep;
}

}  // namespace

std::optional<double> advance_pipe(Pipe& pipe, EndLevels levels, double DLT) {
  PipeSolverState& state = pipe.solver;
  if (!carries_water(pipe, levels)) return state.pipe_flow_previous = 0.0;

  DrivingLevels driving(pipe, levels,
                        std::max(std::abs(state.pipe_flow_previous), min_starting_flow));
  const bool from_rest = state.pipe_first_solution() || state.pipe_closed();
  const double speed = from_rest ? free_fall_speed(driving.levels()) : pipe_max_velocity(state);
  double substep = substep_length(pipe, speed, DLT);
  if (from_rest) prime_pipe(pipe, driving.levels(), substep);

  double elapsed = 0;
  double volume = 0;
  for (int count = 0; count < max_substeps && substep > 0; ++count) {
    const double flow = solve_pipe_flow(pipe, driving.levels(), substep);
    if (!std::isfinite(flow)) return flow;
    elapsed += substep;
    volume += flow * substep;
    if (elapsed >= DLT - pipe_time_tolerance) return state.pipe_flow_previous = volume / DLT;

    driving.follow(flow);
    substep = substep_length(pipe, pipe_max_velocity(state), DLT - elapsed);
  }
  return std::nullopt;
}

}  // namespace pelmaridon
