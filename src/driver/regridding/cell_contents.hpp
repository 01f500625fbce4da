#pragma once

// What the changes of layers and of segments do to single cells.

#include "model/model.hpp"

namespace pelmaridon {

struct Cell {
  int K = 0;
  int I = 0;
};

/// Gives a cell that is not the surface cell the new-level geometry of its whole layer.
void make_whole_cell(Model& model, int JW, int K, int I);

/// Gives a newly wet cell the temperature, density and concentrations of another.
void copy_water(Model& model, Cell from, Cell to);

/// Zeroes the concentrations and the kinetic sources of a cell that holds no more water.
void clear_constituents(ConstituentState& state, int K, int I);

/// Zeroes its velocities and mixing, which the cells around it read as those of a closed face.
void clear_motion(Model& model, int K, int I);

/// Gives an interface the least turbulence there can be; a blocked one gets none.
void start_calm(Model& model, int K, int I);

/// Moves what the flux output has gathered in one layer of segment I to another.
void move_flux_records(Model& model, int JW, int from, int to, int I);

/// Sets the horizontal dispersion of a new face: the waterbody's, unless the face is blocked.
void open_to_dispersion(Model& model, int JW, int K, int I);

}  // namespace pelmaridon
