/*
 * Sends 2 m3/s through one cell of a small flume by each kind of passage in turn and checks what
 * is booked for it. Each row of the table names a function that sets up the flow, the cell it
 * meets, the value the water should carry and the balance terms it belongs to. A fresh flume is
 * built for every row, so the sums start anew and a contribution to another cell shows up as a
 * nonzero source.
 */
#include "transport/flow_sources.hpp"

#include <gtest/gtest.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

constexpr int tracer = Flume::tracer;

/// One way for 2 m3/s to enter or leave a cell of a flume whose first active segment is 3.
struct Passage {
  const char* name;
  void (*open)(Model& model, Branch& branch, double flow);
  double flow;  ///< into the cell [m3/s]
  int K;
  int I;
  double carried;  ///< the temperature and the concentration of that water
  // Pointers to members let one test body check a different balance term for each row.
  double VolumeBalance::*volume;
  double EnergyBalance::*energy;
};

// Outside water holds 70; that of cell (K, I) holds 10 I + K, in the boundary segments too.
constexpr double outside = 70;

// The stream is set on segment 2, upstream of the first active segment, yet its water is expected
// in segment 3. The whole flow goes to layer 3, whose fraction is 1.
void tributary(Model& model, Branch& /*branch*/, double flow) {
  Tributary& stream = model.tributaries(1);
  stream.tributary_branch = 1;
  stream.ITR = 2;  // dry
  stream.QTR = flow;
  stream.TTR = stream.CTR(tracer) = outside;
  stream.tributary_top_layer = stream.tributary_bottom_layer = 3;
  stream.tributary_layer_fraction(3) = 1;
}

// QWD and QSW count water taken out as positive, hence the change of sign. Like the tributary, the
// outlet sits on a dry segment and must draw from segment 3.
void withdrawal(Model& model, Branch& /*branch*/, double flow) {
  Withdrawal& outlet = model.withdrawals(1);
  outlet.withdrawal_branch = 1;
  outlet.IWD = 2;  // dry
  outlet.QWD = outlet.QSW(3) = -flow;
  outlet.withdrawal_zone_top = outlet.withdrawal_zone_bottom = 3;
}

// The flow is given for segment 4 as a whole and meets its surface layer, 2. A negative flow takes
// water out at the cell's own value, 42, instead of the 70 set here.
void distributed(Model& model, Branch& branch, double flow) {
  branch.inputs.distributed_tributary_on = true;
  branch.inputs.TDTR = branch.inputs.CDT(tracer) = outside;
  model.surface_flows.segment_distributed_tributary(4) = flow;
}

void rain(Model& model, Branch& branch, double flow) {
  model.waterbodies(1).precipitation_on = true;
  branch.inputs.precipitation_temperature = outside;
  branch.inputs.precipitation_concentration(tracer) = outside;
  model.surface_flows.segment_precipitation(4) = flow;
}

void evaporation(Model& model, Branch& /*branch*/, double flow) {
  model.waterbodies(1).evaporation_on = true;
  model.surface_flows.segment_evaporation(4) = -flow;
}

void inflow(Model& /*model*/, Branch& branch, double flow) {
  branch.upstream.flow_boundary = true;
  branch.flows.QIN = flow;
  branch.flows.TIN = branch.flows.CIN(tracer) = outside;
  branch.flows.branch_inflow_layer_fraction(3) = 1;
}

// The inflow values of 70 are set as well, but must not be used: water coming in carries 23 from
// segment 2, and water going back carries 33 from segment 3.
void joined_inflow(Model& model, Branch& branch, double flow) {
  inflow(model, branch, flow);
  branch.branch_upstream_joined_in_line = true;
  // Velocity is flow over face area, so that multiplying by the area of face 2 gives the flow
  // back.
  model.hydro.U(3, 2) = flow / model.surface.BHR1(3, 2);
}

void outflow(Model& /*model*/, Branch& branch, double flow) {
  branch.downstream.flow_boundary = true;
  branch.flows.QOUT(3) = -flow;
}

void upstream_head(Model& /*model*/, Branch& branch, double flow) {
  branch.upstream.head_boundary = true;
  branch.upstream.layer_flow(3) = flow;
}

// Layer flows at both ends count downstream as positive. Water entering the cell from the
// downstream end therefore has a negative layer flow, while at the upstream end the sign stays.
void downstream_head(Model& /*model*/, Branch& branch, double flow) {
  branch.downstream.head_boundary = true;
  branch.downstream.layer_flow(3) = -flow;
}

using V = VolumeBalance;
using E = EnergyBalance;
// The carried value tells the source: 70 is outside water, and other values give the segment and
// layer, so 63 is layer 3 of boundary segment 6 and 53 is layer 3 of segment 5.
constexpr Passage passages[] = {
    {"tributary", tributary, 2, 3, 3, outside, &V::voltrb, &E::branch_tributary_energy},
    {"tributary", tributary, -2, 3, 3, 33, &V::voltrb, &E::branch_tributary_energy},
    {"withdrawal", withdrawal, -2, 3, 3, 33, &V::volwd, &E::branch_withdrawal_energy},
    {"spread", distributed, 2, 2, 4, outside, &V::voldt, &E::branch_distributed_tributary_energy},
    {"spread", distributed, -2, 2, 4, 42, &V::voldt, &E::branch_distributed_tributary_energy},
    {"rain", rain, 2, 2, 4, outside, &V::volpr, &E::branch_precipitation_energy},
    {"evaporation", evaporation, -2, 2, 4, 42, &V::VOLEV, &E::branch_evaporation_energy},
    {"inflow", inflow, 2, 3, 3, outside, &V::VOLIN, &E::branch_inflow_energy},
    {"joined", joined_inflow, 2, 3, 3, 23, &V::VOLIN, &E::branch_inflow_energy},
    {"joined", joined_inflow, -2, 3, 3, 33, &V::VOLIN, &E::branch_inflow_energy},
    {"outflow", outflow, -2, 3, 5, 53, &V::volout, &E::branch_outflow_energy},
    {"upstream head", upstream_head, 2, 3, 3, 23, &V::branch_upstream_head_volume,
     &E::branch_upstream_head_energy},
    {"upstream head", upstream_head, -2, 3, 3, 33, &V::branch_upstream_head_volume,
     &E::branch_upstream_head_energy},
    {"downstream head", downstream_head, 2, 3, 5, 63, &V::branch_downstream_head_volume,
     &E::branch_downstream_head_energy},
    {"downstream head", downstream_head, -2, 3, 5, 53, &V::branch_downstream_head_volume,
     &E::branch_downstream_head_energy},
};

Flume flume_with(const Passage& passage) {
  Flume flume(4, 3);
  Model& model = flume.model;
  flume.branch().CUS = 3;
  for (const int I : one_to(6)) {
    for (const int K : one_to(5)) {
      // Boundary cells are filled too, since heads and joined inflow draw from them; a distinct
      // value in every cell reveals water taken from the wrong one.
      model.heat.T2(K, I) = model.constituents.start_concentration(K, I, tracer) = 10 * I + K;
    }
  }
  passage.open(model, flume.branch(), passage.flow);
  return flume;
}

TEST(FlowSources, WaterCarriesTheValuesOfWhereItComesFromAndIsBookedUnderItsOwnTerm) {
  for (const Passage& passage : passages) {
    SCOPED_TRACE(testing::Message() << passage.name << ' ' << passage.flow);
    Flume flume = flume_with(passage);
    Model& model = flume.model;
    book_flow_volumes(model, flume.at());
    add_flow_heat(model, flume.at());
    add_flow_loads(model, flume.at());

    // For the tributary flowing in this is 2 * 70 = 140 per second, and over a time step of 100 s
    // the energy term must be 14000.
    const double rate = passage.flow * passage.carried;
    const Branch& branch = flume.branch();
    EXPECT_DOUBLE_EQ(branch.volumes.*passage.volume, passage.flow * model.time.DLT);
    EXPECT_DOUBLE_EQ(branch.energies.*passage.energy, rate * model.time.DLT);
    flume.each_cell([&](int K, int I) {
      const double expected = K == passage.K && I == passage.I ? rate : 0;
      EXPECT_DOUBLE_EQ(model.heat.cell_heat_source_sink(K, I), expected);
      // Evaporation takes heat with it, 2 * 42 per second, but leaves the tracer behind in the
      // cell.
      EXPECT_DOUBLE_EQ(model.constituents.external_source_sink(K, I, tracer),
                       passage.open == evaporation ? 0 : expected);
    });

    // What the far side of a head will be given counts downstream.
    for (const BranchEnd* end : {&branch.upstream, &branch.downstream}) {
      // With 2 m3/s entering from downstream, the layer flow is -2 and the flux -2 * 63 = -126,
      // although the cell gains 126. An end without flow must show a flux of zero.
      EXPECT_DOUBLE_EQ(end->heat_flux(3), end->layer_flow(3) * passage.carried);
      EXPECT_DOUBLE_EQ(end->mass_flux(3, tracer), end->layer_flow(3) * passage.carried);
    }
  }
}

}  // namespace
}  // namespace pelmaridon
