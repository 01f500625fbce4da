#include "boundary/structures/pipe_solver.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "boundary/structures/pipe_section.hpp"
#include "support/linear_system.hpp"

namespace pelmaridon {
namespace {

constexpr int point_count = 7;
constexpr std::array velocity_points{1, 3, 5, 7};
constexpr std::array depth_points{2, 4, 6};
constexpr int upstream_point = 0;
constexpr int downstream_point = point_count + 1;

constexpr double new_weight = 0.55;
constexpr double present_weight = 0.45;

/// Depths at the even points and velocities at the odd ones, with still water beyond both ends.
class Profile {
 public:
  double& operator()(int point) { return values_[point + 1]; }
  double operator()(int point) const { return values_[point + 1]; }

  /// Of the two neighbours of a point.
  double mean_about(int point) const { return ((*this)(point - 1) + (*this)(point + 1)) * 0.5; }

 private:
  std::array<double, point_count + 4> values_{};
};

struct Axis {
  double spacing;  ///< [m]
  double sine;     ///< of the downward slope
  double cosine;

  explicit Axis(const Pipe& pipe)
      : spacing(pipe_point_spacing(pipe)),
        sine((pipe.pipe_upstream_invert - pipe.pipe_downstream_invert) / pipe.pipe_length),
        cosine(std::sqrt(1.0 - sine * sine)) {}
};

/// The depth at an outer point, whose invert lies `rise` above that of the pipe's end.
double outer_depth(double level, double invert, double rise, double cosine) {
  const double depth = (level - (invert + rise)) * cosine;
  return depth > 0 ? depth : level - invert;
}

Profile present_profile(const Pipe& pipe, const Axis& axis, EndLevels levels) {
  const double rise = axis.sine * axis.spacing * 0.5;
  Profile now;
  now(upstream_point) = outer_depth(levels.upstream, pipe.pipe_upstream_invert, rise, axis.cosine);
  now(downstream_point) =
      outer_depth(levels.downstream, pipe.pipe_downstream_invert, -rise, axis.cosine);
  for (const int i : depth_points) now(i) = pipe.solver.pipe_node_depth(i);
  for (const int i : velocity_points) now(i) = pipe.solver.pipe_node_velocity(i);
  return now;
}

void straighten_depths(Profile& profile, const Axis& axis) {
  const double fall = (profile(upstream_point) - profile(downstream_point)) * axis.cosine;
  for (const int i : depth_points) {
    profile(i) = profile(upstream_point) - fall * i / downstream_point;
  }
}

/// The equations of one sub-step, whose unknowns are the new values at the points 1 to 7.
class SubstepEquations {
 public:
  SubstepEquations(const Pipe& pipe, const Axis& axis, const Profile& now, double substep)
      : pipe_(pipe),
        axis_(axis),
        now_(now),
        substep_(substep),
        c1_(new_weight * substep / axis.spacing),
        c0_(present_weight * substep / axis.spacing) {
    const PipeSolverState& state = pipe.solver;
    for (const int i : velocity_points) {
      const double change = now(i) - state.pipe_node_velocity_old(i);
      estimate_(i) = now(i) + change * substep / state.pipe_substep;
    }
    for (int i = upstream_point; i <= downstream_point; i += 2) {
      area_(i) = pipe_flow_area(now(i), pipe.pipe_diameter);
      radius_(i) = area_(i) / pipe_wetted_perimeter(now(i), pipe.pipe_diameter);
    }
  }

  /// `direction` is 1 where the water moves towards the downstream end, and -1 otherwise.
  Profile solve(int direction) {
    for (const int i : depth_points) add_continuity(i);
    for (const int i : velocity_points) add_momentum(i, direction);
    const auto solution = system_.solve();
    Profile next = now_;
    for (const int i : one_to(point_count)) next(i) = solution[i - 1];
    return next;
  }

 private:
  /// A term in the new value at `point`. Those outside the pipe are known.
  void add_term(int row, int point, double coefficient) {
    if (one_to(point_count).contains(point)) {
      system_.matrix[row - 1][point - 1] += coefficient;
    } else {
      system_.right_side[row - 1] -= coefficient * now_(point);
    }
  }

  /// The term `factor` x (value at `to` - value at `from`), shared between the two time levels.
  void add_difference(int row, int from, int to, double new_factor, double present_factor) {
    add_term(row, to, c1_ * new_factor);
    add_term(row, from, -c1_ * new_factor);
    system_.right_side[row - 1] -= c0_ * present_factor * (now_(to) - now_(from));
  }

  /// dy/dt + H dV/dx + V dy/dx = 0, with the hydraulic depth H.
  void add_continuity(int i) {
    const double H = area_(i) / pipe_top_width(now_(i), pipe_.pipe_diameter);
    add_term(i, i, 1.0);
    system_.right_side[i - 1] += now_(i);
    add_difference(i, i - 1, i + 1, H, H);
    add_difference(i, i - 2, i + 2, 0.5 * estimate_.mean_about(i), 0.5 * now_.mean_about(i));
  }

  /// dV/dt + V dV/dx + g cos dy/dx + (g n2 / R^(4/3) + K / 2L) V |V| = g sin, with upwind
  /// advection.
  void add_momentum(int i, int direction) {
    constexpr double g = gravity_acceleration;
    const double V = now_(i);
    const double n = pipe_.pipe_manning_n;
    const double resistance = g * n * n / std::pow(radius_.mean_about(i), 4.0 / 3.0) +
                              0.5 * pipe_.pipe_minor_loss / pipe_.pipe_length;
    add_term(i, i, 1.0 + new_weight * substep_ * resistance * std::abs(estimate_(i)));
    system_.right_side[i - 1] +=
        V - present_weight * substep_ * resistance * V * std::abs(V) + substep_ * g * axis_.sine;
    add_difference(i, i - 2 * direction, i, direction * estimate_(i), direction * V);
    add_difference(i, i - 1, i + 1, g * axis_.cosine, g * axis_.cosine);
  }

  const Pipe& pipe_;
  const Axis& axis_;
  const Profile& now_;
  double substep_;    ///< [s]
  double c1_;         ///< weight of a difference at the new level [s/m]
  double c0_;         ///< and at the present one [s/m]
  Profile estimate_;  ///< of the new velocities [m/s]
  Profile area_;      ///< at the depth points [m2]
  Profile radius_;    ///< hydraulic, at the depth points [m]
  LinearSystem<point_count> system_;
};

int flow_direction(const Profile& now, EndLevels levels) {
  double sum = 0;
  for (const int i : velocity_points) sum += now(i);
  return sum > 0 || (sum == 0 && levels.upstream > levels.downstream) ? 1 : -1;
}

double mean_flow(const Profile& profile, double diameter) {
  Profile area;
  for (int i = upstream_point; i <= downstream_point; i += 2) {
    area(i) = pipe_flow_area(profile(i), diameter);
  }
  double sum = 0;
  for (const int i : velocity_points) sum += profile(i) * area.mean_about(i);
  return sum / velocity_points.size();
}

}  // namespace

double pipe_point_spacing(const Pipe& pipe) { return pipe.pipe_length / depth_points.size(); }

double pipe_max_velocity(const PipeSolverState& state) {
  double speed = 0;
  for (const int i : velocity_points) {
    speed = std::max(speed, std::abs(state.pipe_node_velocity(i)));
  }
  return speed;
}

void prime_pipe(Pipe& pipe, EndLevels levels, double substep) {
  PipeSolverState& state = pipe.solver;
  const Axis axis(pipe);
  Profile profile = present_profile(pipe, axis, levels);
  straighten_depths(profile, axis);
  for (const int i : depth_points) state.pipe_node_depth(i) = profile(i);
  if (state.pipe_first_solution()) {
    state.pipe_node_velocity.fill(0.0);
    state.pipe_node_velocity_old.fill(0.0);
  }
  state.pipe_substep = substep;
}

double solve_pipe_flow(Pipe& pipe, EndLevels levels, double substep) {
  const Axis axis(pipe);
  const Profile now = present_profile(pipe, axis, levels);
  Profile next = SubstepEquations(pipe, axis, now, substep).solve(flow_direction(now, levels));
  if (std::ranges::any_of(depth_points, [&](int i) { return next(i) <= 0; })) {
    straighten_depths(next, axis);
  }

  PipeSolverState& state = pipe.solver;
  for (const int i : depth_points) {
    state.pipe_node_depth_old(i) = now(i);
    state.pipe_node_depth(i) = next(i);
  }
  for (const int i : velocity_points) {
    state.pipe_node_velocity_old(i) = now(i);
    state.pipe_node_velocity(i) = next(i);
  }
  state.pipe_substep = substep;
  return mean_flow(next, pipe.pipe_diameter);
}

}  // namespace pelmaridon
