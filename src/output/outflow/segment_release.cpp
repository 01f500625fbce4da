#include "output/outflow/segment_release.hpp"

#include <algorithm>
#include <functional>

#include "boundary/structures/gas_transfer.hpp"
#include "model/loop_cursors.hpp"
#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

/// The flows that an outlet drew from the layers of segment I. A change of layers may have followed
/// in the same step, so they can begin above the surface layer or, where it has brought back a
/// shallower segment, reach under the bed.
struct Draw {
  const PerLayer& layer_flow;  ///< [m3/s]
  Range layers;
  int I;
  int KB;

  /// The sum of flow times value.
  double load(ConstPlane values) const {
    double sum = 0;
    for (const int K : layers) sum += layer_flow(K) * values(std::min(K, KB), I);
    return sum;
  }
};

/// Flow, and what leaves times each value. Water that an outlet takes in counts in the flow, but
/// is not part of the release.
struct Loads {
  double flow = 0;
  double leaving = 0;  ///< [m3/s]
  Release carried;
};

void add_derived_loads(Loads& loads, const Model& model, int JW, const Draw& draw) {
  for (const int JD : model.waterbodies(JW).outputs.derived_output_list) {
    loads.carried.derived(JD) = draw.load(model.constituents.derived_constituents.slice(JD));
  }
}

Loads branch_end_loads(const Model& model, const LoopCursors& at) {
  const BranchFlowState& flows = model.branches(at.JB).flows;
  const Stream& outflow = flows.outflow;
  Loads loads{outflow.flow, flows.released_flow, make_release(model.layout)};
  loads.carried.temperature = loads.leaving * outflow.temperature;
  for (const int JC : model.constituents.active_constituent_list) {
    loads.carried.concentration(JC) = loads.leaving * outflow.concentration(JC);
  }
  const Draw draw{flows.released_layer_flow, one_to(model.dimensions.layer_count), at.DS,
                  model.grid.segment_bottom_layer(at.DS)};
  add_derived_loads(loads, model, at.JW, draw);
  return loads;
}

/// Replaces the oxygen that was drawn by that of the water below the structure.
void aerate(Loads& loads, const Model& model, const Withdrawal& entry, int I) {
  const double pressure = model.grid.altitude_pressure_factor(I);
  const double temperature = loads.carried.temperature / loads.flow;
  double& oxygen_load = loads.carried.concentration(model.layout.dissolved_oxygen_index);
  const double oxygen =
      gas_transfer(entry.gas, entry.QWD, pressure, temperature, oxygen_load / loads.flow);
  oxygen_load = oxygen * loads.flow;
  loads.carried.derived(derived::do_percent_saturation) =
      100.0 * oxygen / oxygen_saturation(temperature, pressure) * loads.flow;
}

Loads withdrawal_loads(const Model& model, const Withdrawal& entry) {
  const Branch& branch = model.branches(entry.withdrawal_branch);
  const int I = branch.wet_segment(entry.IWD);
  const Draw draw{entry.QSW, entry.zone(), I, model.grid.segment_bottom_layer(I)};
  Loads loads{.carried = make_release(model.layout)};
  for (const int K : entry.zone()) loads.flow += entry.QSW(K);
  if (!(loads.flow > 0)) return loads;

  loads.leaving = loads.flow;
  loads.carried.temperature = draw.load(model.heat.T2);
  for (const int JC : model.constituents.active_constituent_list) {
    loads.carried.concentration(JC) =
        draw.load(model.constituents.constituent_concentration.slice(JC));
  }
  add_derived_loads(loads, model, branch.waterbody, draw);
  if (entry.gas.gas_on) aerate(loads, model, entry, I);
  return loads;
}

/// Sets every value of `release` to `combine(value, the same value of other)`.
template <class Combine>
void combine_values(Release& release, const Release& other, const Combine& combine) {
  release.temperature = combine(release.temperature, other.temperature);
  std::ranges::transform(release.concentration, other.concentration, release.concentration.begin(),
                         combine);
  std::ranges::transform(release.derived, other.derived, release.derived.begin(), combine);
}

}  // namespace

SegmentRelease mix_segment_release(const Model& model, int segment) {
  SegmentRelease total{.mixed = make_release(model.layout)};
  double total_leaving = 0;
  const auto add = [&](const Loads& loads) {
    total.flow += loads.flow;
    total_leaving += loads.leaving;
    combine_values(total.mixed, loads.carried, std::plus());
  };
  const auto list_outlet = [&](double flow, const Release& release) {
    total.outlet_flows.push_back(flow);
    total.outlet_temperatures.push_back(release.temperature);
  };

  for (const Withdrawal& entry : model.step_withdrawals()) {
    if (entry.IWD != segment || entry.QWD == 0 || entry.withdrawal_structure_mark) continue;
    list_outlet(entry.QWD, entry.release);
    add(withdrawal_loads(model, entry));
  }
  for (const LoopCursors at : each_branch(model)) {
    if (at.DS != segment) continue;
    const Branch& branch = model.branches(at.JB);
    for (const OutletStructure& outlet : branch.outlets.first(branch.branch_outlet_count)) {
      list_outlet(outlet.QSTR, outlet.release);
    }
    add(branch_end_loads(model, at));
  }

  if (total_leaving != 0) {
    combine_values(total.mixed, total.mixed,
                   [&](double sum, double) { return sum / total_leaving; });
  }
  return total;
}

}  // namespace pelmaridon
