/*
 * Drives the real program on a virtual X display of its own, with mouse and keys as a user would.
 * The constructor brings up the server, learns its display number and starts the program there;
 * later actions run short-lived tools against that display. Text comes back through the clipboard,
 * so reading a field moves the focus and replaces what was copied before.
 */
#include "window/desktop.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/paths.hpp"
#include "gui/status_template.hpp"

namespace pelmaridon {
namespace {

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

/// The server takes a free display, and prints its number when it is ready.
std::string wait_for_display(ChildProcess& server) {
  const auto ready = [&] { return server.output().ends_with('\n'); };
  // A server that dies ends the wait early, so readiness is tested again. The trailing newline
  // shows that the number is complete.
  if (!eventually([&] { return ready() || !server.running(); }) || !ready()) {
    throw std::runtime_error("Xvfb did not start: " + server.errors());
  }
  return "DISPLAY=:" + first_line(server.output());
}

ChildProcess start_program(const std::string& display, const std::filesystem::path& directory) {
  // The font libraries keep their caches to the end. Our own leaks show in the tests without them.
  return ChildProcess({display, "ASAN_OPTIONS=detect_leaks=0", program_path("pelmaridon_gui"),
                       directory.filename()},
                      directory.parent_path());
}

}  // namespace

// Each member is built from the one before, so the class has to declare them in this order.
Desktop::Desktop(const ScratchDirectory& files)
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-noreset"}),
      display_(wait_for_display(server_)),
      program_(start_program(display_, files.directory().path())) {}

std::string Desktop::run_tool(std::vector<std::string> command) {
  if (!program_.running()) throw std::runtime_error("The program has ended: " + program_.errors());
  command.insert(command.begin(), display_);
  ChildProcess tool(command);
  tool.wait();
  return tool.output();
}

// The id is kept once found, so later calls skip the search.
const std::string& Desktop::window() {
  const auto found = [this] {
    window_ = first_line(run_tool(
        {"xdotool", "search", "--onlyvisible", "--name", "^PELMARIDON .* Run Status RXT$"}));
    return !window_.empty();
  };
  if (window_.empty() && !eventually(found)) throw std::runtime_error("No window has appeared");
  return window_;
}

void Desktop::click(ControlId control) {
  const std::span<const Control> controls = status_template().controls;
  const Box box = in_pixels(std::ranges::find(controls, control, &Control::id)->box);
  run_tool({"xdotool", "mousemove", "--window", window(), std::to_string(box.x + box.width / 2),
            std::to_string(box.y + box.height / 2), "click", "1"});
}

void Desktop::type(const std::string& keys) {
  run_tool({"xdotool", "windowfocus", window(), "key", keys});
}

// The click gives the field the focus that the select-all and copy keys need.
std::string Desktop::read(ControlId field) {
  click(field);
  type("ctrl+a");
  type("ctrl+c");
  return run_tool({"xclip", "-selection", "clipboard", "-out"});
}

// Each try reads the field afresh, and the pattern has to match the whole text.
bool Desktop::comes_to_show(ControlId field, const std::string& pattern) {
  return eventually([&] { return testing::Value(read(field), testing::MatchesRegex(pattern)); });
}

// Nothing here tells the program to end, so the caller has to close it first.
void Desktop::expect_clean_exit() { EXPECT_EQ(program_.wait(), 0) << program_.errors(); }

}  // namespace pelmaridon
