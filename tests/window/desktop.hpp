#pragma once

#include <string>
#include <vector>

#include "fixtures/child_process.hpp"
#include "gui/dialog_template.hpp"

namespace pelmaridon {

/// A display of the test's own, with `pelmaridon_gui` on it, worked by mouse and keyboard alone.
class Desktop {
 public:
  /// Starts the program in the parent of a directory, with that directory's name as its argument.
  explicit Desktop(const ScratchDirectory& files);

  void click(ControlId control);
  /// Keys as xdotool names them, such as "alt+s".
  void type(const std::string& keys);

  /// Copies a field's text to the clipboard and reads it there. An empty field copies nothing.
  [[nodiscard]] std::string read(ControlId field);

  /// Reads a field until its text matches a regular expression.
  [[nodiscard]] bool comes_to_show(ControlId field, const std::string& pattern);

  /// Waits for the program to end, and expects it to end well. A sanitizer's finding would not.
  void expect_clean_exit();

 private:
  std::string run_tool(std::vector<std::string> command);
  const std::string& window();

  ChildProcess server_;
  std::string display_;  ///< "DISPLAY=:n"
  ChildProcess program_;
  std::string window_;
};

}  // namespace pelmaridon
