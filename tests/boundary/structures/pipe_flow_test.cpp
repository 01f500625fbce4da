#include "boundary/structures/pipe_flow.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "boundary/structures/pipe_section.hpp"

namespace pelmaridon {
namespace {

Pipe culvert(double upstream_invert = 0) {
  return {.pipe_upstream_invert = upstream_invert,
          .pipe_diameter = 1,
          .pipe_length = 100,
          .pipe_manning_n = 0.013};
}

double settled_flow(Pipe pipe, EndLevels levels) {
  for (int step = 0; step < 30; ++step) advance_pipe(pipe, levels, 100).value();
  return pipe.solver.pipe_flow_previous;
}

TEST(PipeSection, CriticalDepth) {
  EXPECT_NEAR(pipe_critical_depth(1, 1), 0.573, 0.001);
  // Half full: the area is pi D2 / 8 and the top width D.
  EXPECT_NEAR(pipe_critical_depth(std::sqrt(9.81 * std::pow(pi / 2, 3) / 2), 2), 1.0, 0.001);
  EXPECT_EQ(pipe_critical_depth(0, 1), 0.0);
  EXPECT_NEAR(pipe_critical_depth(1e-12, 1), 0.0, 0.001);
  EXPECT_EQ(pipe_critical_depth(100, 1), 1.0);
}

TEST(PipeFlow, AFullPipeLosesItsHeadToFrictionAndTheEntrance) {
  // The head acts over four thirds of the length, and the entrance costs V2 / g. The slot in the
  // crown makes the water slightly compressible, which moves the fourth decimal.
  const auto flow_under_one_metre = [](double minor_loss) {
    const double friction = 0.013 * 0.013 * 100 / std::pow(0.25, 4.0 / 3);
    return pi / 4 / std::sqrt((friction + minor_loss / (2 * 9.81)) * 4 / 3 + 1 / 9.81);
  };
  EXPECT_NEAR(flow_under_one_metre(0), 1.587, 5e-4);
  EXPECT_NEAR(settled_flow(culvert(), {6, 5}), 1.587, 5e-4);
  EXPECT_NEAR(settled_flow(culvert(), {5, 6}), -1.587, 5e-4);

  Pipe sloping = culvert(0.75);
  sloping.pipe_minor_loss = 2;
  EXPECT_NEAR(settled_flow(sloping, {6, 5}), flow_under_one_metre(2), 5e-4);
}

TEST(PipeFlow, AFreeOutletDoesNotFeelTheTailwater) {
  const double free = settled_flow(culvert(), {0.8, -1});
  EXPECT_GT(free, 0.1);
  EXPECT_NEAR(settled_flow(culvert(), {0.8, 0.1}), free, 1e-3);
  EXPECT_NEAR(settled_flow(culvert(), {-1, 0.8}), -free, 1e-3);
  EXPECT_LT(settled_flow(culvert(), {0.8, 0.75}), 0.8 * free);
}

TEST(PipeFlow, FromRestItAcceleratesLikeARigidColumn) {
  const double tau = 1.587 / (pi / 4) * (400.0 / 3) / 9.81;
  Pipe pipe = culvert();
  for (const int t : one_to(60)) {
    EXPECT_NEAR(advance_pipe(pipe, {6, 5}, 1).value(), 1.587 * std::tanh(t / tau), 0.005) << t;
  }

  // However long the first step, it falls short of the final flow only by the water that was not
  // moved during the start: tau ln 2 seconds' worth, in coarse sub-steps.
  for (const double DLT : {60.0, 600.0, 3600.0}) {
    pipe = culvert();
    const double seconds_lost = (1 - advance_pipe(pipe, {6, 5}, DLT).value() / 1.587) * DLT;
    EXPECT_GT(seconds_lost, 0.5 * tau) << DLT;
    EXPECT_LT(seconds_lost, 1.5 * tau) << DLT;
  }
}

TEST(PipeFlow, ItStopsWhenDryAndStartsAgain) {
  Pipe pipe = culvert();
  EXPECT_NEAR(advance_pipe(pipe, {3, 3}, 100).value(), 0.0, 1e-12);
  EXPECT_GT(advance_pipe(pipe, {0.03, -1}, 100), 0.0);
  EXPECT_EQ(advance_pipe(pipe, {0.019, -1}, 100), 0.0);
  EXPECT_NEAR(advance_pipe(pipe, {6, 5}, 3600).value(), 1.587, 0.02);

  pipe.pipe_diameter = 0;
  EXPECT_EQ(advance_pipe(pipe, {6, 5}, 100), 0.0);
}

}  // namespace
}  // namespace pelmaridon
