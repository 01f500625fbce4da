#pragma once

#include <vector>

#include "model/model.hpp"
#include "output/outflow/release_files.hpp"

namespace pelmaridon {

/// One outlet of the input files.
struct ListedOutlet {
  enum class Kind { structure, withdrawal, spillway, pump, pipe, gate };
  Kind kind = Kind::structure;
  int number = 0;  ///< within its kind; that of a structure, within its branch
  int branch = 0;  ///< of a structure
};

/// Every outlet that the input files place at `segment`, kind by kind.
[[nodiscard]] std::vector<ListedOutlet> outlets_at(const Model& model, int segment);

/// The flow of one outlet and the temperature and quality of its release.
class OutletOutput {
 public:
  /// Plans the files of an outlet that lies at `segment` of waterbody JW.
  OutletOutput(const Model& model, const ListedOutlet& outlet, int segment, int JW, FileSet& files);

  /// Writes the rows of the present day.
  void write(const Model& model) const;

 private:
  ListedOutlet outlet_;
  int JW_;
  ReleaseFiles files_;
};

}  // namespace pelmaridon
