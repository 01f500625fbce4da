/*
 * Guards a solved column: a surface value that is not finite is traced through the source terms to
 * a layer and ends in a NumericalError. The two public functions do the testing and pass `report`
 * a function that gives the source at layer K, so one scan serves both heat and constituents. The
 * layers are scanned after a test has failed, which keeps the normal path to one look at each
 * segment.
 */
#include "transport/finite_check.hpp"

#include <cmath>
#include <span>
#include <string>

#include "support/error.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Names the layer whose `source(K)` spoiled the column, or the surface layer if none did.
template <class Source>
[[noreturn]] void report(const Model& model, const LoopCursors& at, int I,
                         const std::string& quantity, const Source& source) {
  // The scan goes upwards and does not stop at a hit, so the uppermost spoiled layer wins: with
  // bad sources in layers 7 and 4, the message names 4.
  int layer = at.KT;
  for (const int K : model.grid.wet_layers(at.KT, I).reversed()) {
    if (!std::isfinite(source(K))) layer = K;
  }
  Record message;
  message.text("The ")
      .text(quantity)
      .text(" is no longer a finite number in layer ")
      .integer(layer);
  message.text(" of segment ").integer(I).text(" at day ").fixed(model.time.JDAY, 0, 3);
  throw NumericalError(message.str());
}

std::string concentration_name(const Model& model, int constituent) {
  const std::string name(trim(model.labels.constituents(constituent).short_name));
  return "concentration of constituent " + std::to_string(constituent) + " (" + name + ")";
}

/// Tests all the values at once.
bool all_finite(std::span<const double> values) {
  // Counting leaves the loop without an early exit; an empty span counts as finite.
  long spoiled = 0;
  for (const double value : values) spoiled += std::isfinite(value) ? 0 : 1;
  return spoiled == 0;
}

}  // namespace

void require_finite_temperature(const Model& model, const LoopCursors& at) {
  for (const int I : at.segments()) {
    if (std::isfinite(model.heat.T1(at.KT, I))) continue;
    report(model, at, I, "temperature",
           [&](int K) { return model.heat.cell_heat_source_sink(K, I); });
  }
}

void require_finite_concentrations(const Model& model, const LoopCursors& at) {
  const ConstituentState& state = model.constituents;
  for (const int I : at.segments()) {
    if (all_finite(state.solved_concentration.cell(at.KT, I))) continue;
    for (const int constituent : state.active_constituent_list) {
      if (std::isfinite(state.solved_concentration(at.KT, I, constituent))) continue;
      report(model, at, I, concentration_name(model, constituent), [&](int K) {
        // Either term alone can spoil the sum, so one test covers both.
        return state.external_source_sink(K, I, constituent) +
               state.kinetic_source_sink(K, I, constituent);
      });
    }
  }
}

}  // namespace pelmaridon
