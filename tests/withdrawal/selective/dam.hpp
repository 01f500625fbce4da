/*
 * Sets up a small model whose temperatures follow from elevation, and runs selective withdrawal on
 * it without the rest of the simulation. A test places outlets or withdrawals, calls start to
 * write and read the control file, and then calls step for each day it wants. A step before start
 * would go through a null pointer. Results are read back from the model, and row_days collects the
 * days on which an output row was asked for.
 */
#pragma once

#include <memory>
#include <vector>

#include "fixtures/scratch_directory.hpp"
#include "fixtures/selective_file.hpp"
#include "fixtures/two_pools.hpp"
#include "withdrawal/selective/selective_withdrawal.hpp"

namespace pelmaridon {

/// The upper of two pools, 10 m deep, under selective withdrawal and nothing else. In every
/// segment the layer from z - 1 to z m has 10 + z deg C. It begins on day 100 of the year 2021.
struct Dam {
  static constexpr int segment = two_pools::upper_segments.last;

  explicit Dam(int withdrawals = 0) : model(two_pools::make({.withdrawal_count = withdrawals})) {
    for (const int I : one_to(model.dimensions.segment_count)) {
      for (const int K : Range{two_pools::KT, two_pools::KB}) {
        // Layer 3 reaches from 8 to 9 m, and 22 - 3 = 19 deg C.
        model.heat.T2(K, I) = 22.0 - K;
        model.geometry.layer_bottom_depth(K, I) = K - 1.0;
      }
    }
    model.hydro.RHO.fill(0.0);  // as before the first step
    model.time.start_day = 100;
    set_day(100);
  }

  // Cuts off the fraction: 8.5 gives 11 - 8 = layer 3. An elevation on an interface, such as 8.0,
  // counts to the layer above it.
  static int layer_at(double elevation) { return 11 - static_cast<int>(elevation); }

  OutletStructure& add_outlet(double elevation, double flow) {
    OutletStructure& outlet = two_pools::add_outlet(model, 1, elevation, flow);
    // The input flow and card elevation are kept apart from the flow and elevation in use, which a
    // control changes and which return to these when it lets go.
    outlet.input_flow = flow;
    outlet.control.card_elevation = elevation;
    return outlet;
  }

  /// It draws from its own layer alone, whatever its flow.
  void add_narrow_outlet(double elevation, double flow) {
    OutletStructure& outlet = add_outlet(elevation, flow);
    outlet.structure_top_layer = outlet.structure_bottom_layer = layer_at(elevation);
  }

  Withdrawal& place_withdrawal(int number, int I, double elevation, double flow) {
    Withdrawal& withdrawal = model.withdrawals(number);
    withdrawal.IWD = I;
    withdrawal.withdrawal_branch = branch_of_segment(model.branches, I);
    withdrawal.withdrawal_elevation = withdrawal.control.card_elevation = elevation;
    // Open over the whole depth, so that the flow alone decides how many layers it draws from.
    withdrawal.withdrawal_top_layer = two_pools::KT;
    withdrawal.withdrawal_bottom_layer = two_pools::KB;
    withdrawal.input_flow = withdrawal.QWD = flow;
    return withdrawal;
  }

  void set_day(double JDAY) {
    model.time.JDAY = JDAY;
    // JDAY counts on from 2021 without a break, so the year is put back for each call. Day 515 is
    // day 150 of 2022.
    model.calendar.calendar_year = 2021;
    start_calendar(model.calendar, JDAY);
  }

  void start(const SelectiveFile& file) {
    // Written first, because the constructor on the next line reads it.
    files.write("hm_selective.npt", file.text());
    selective = std::make_unique<SelectiveWithdrawal>(model, files.directory());
  }

  void step(double JDAY = 100) {
    set_day(JDAY);
    selective->step(model, [&] { row_days.push_back(JDAY); });
  }

  OutletStructure& outlet(int number) { return model.branches(1).outlets(number); }

  // Branch 1 only, by outlet number; withdrawals are not included.
  std::vector<double> flows() const {
    std::vector<double> all;
    for (const OutletStructure& each : model.branches(1).outlets) all.push_back(each.QSTR);
    return all;
  }

  Model model;
  ScratchDirectory files;
  std::unique_ptr<SelectiveWithdrawal> selective;
  std::vector<double> row_days;
};

}  // namespace pelmaridon
