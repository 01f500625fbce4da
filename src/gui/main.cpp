// The program with the status window: pelmaridon_gui [directory]

#include <cstdlib>
#include <iostream>

#include "gui/fltk/fltk_view.hpp"
#include "gui/gui_main.hpp"
#include "gui/status_template.hpp"
#include "support/standard_streams.hpp"

// The standard streams are dealt with first, because the directory search may write to one. The
// view is a temporary of the whole call expression, so it lives until gui_main returns.
int main(int argc, char** argv) {
  using namespace pelmaridon;
  if (!open_missing_standard_streams()) {
    std::cerr << "The null device could not be opened in place of a closed standard stream\n";
    return EXIT_FAILURE;
  }
  const Directory directory = find_run_directory(argc > 1 ? argv[1] : "", std::cout);
  gui_main(*make_fltk_view(status_template()), directory, std::cerr);
}
