#pragma once

#include <string>
#include <string_view>

#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

struct LastingRates;

/// The name of the restart file of the day that its schedule gave: "rso152.opt", or with the
/// hundredths of the day when files are written more often than daily, "rso152_50.opt", and with
/// as many further digits as the frequency needs when more often than every hundredth of a day,
/// "rso152_505.opt"; a day before day 0 carries its sign, "rso-0_75.opt".
std::string restart_file_name(double scheduled_day, double frequency);

/// Writes the state at the end of a step. An older file of that name stays until the new one is
/// whole.
void write_restart_file(const Model& model, const LastingRates& rates, const Directory& directory,
                        std::string_view name);

/// Puts the state of the run's restart file into a model that has been set up but not initialised.
/// `envrprf` must already have its classes. A file that does not fit the model
/// is an input error.
void read_restart_file(Model& model, const Directory& directory);

/// Refuses a run whose end day lies before the day of the restart file that it goes on from, for
/// the reason given, before any output is opened.
[[noreturn]] void refuse_end_before_restart(const Model& model, std::string_view reason);

/// A file of a version that wrote no record of the first active segments wrote none of the surface
/// cells either, or only at a step that changed the layers. Once the surface cells are derived,
/// tells of each waterbody in which such a file, without that record, gives a surface cell of an
/// active segment another width (`file_widths`, record 10) than its level does: only a step that
/// added a layer leaves such cells, and the run goes on from other cells than the run that wrote
/// the file.
void tell_of_surface_cells_not_kept(Model& model, const PerSegment& file_widths);

/// Once the model is initialised, replaces the initial state of its macrophytes, pumps, selective
/// withdrawal, aerators and wall function, and its first rates, as far as the file holds them.
void read_restart_supplement(Model& model, LastingRates& rates, const Directory& directory);

}  // namespace pelmaridon
