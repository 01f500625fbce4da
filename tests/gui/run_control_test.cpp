// The window with its worker and the real model, but without a display.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/child_process.hpp"
#include "fixtures/still_case.hpp"
#include "gui/gui_main.hpp"
#include "gui/status_template.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::UnorderedElementsAre;

/// Runs the window on a thread of its own, and lets the test be its user.
class UnseenWindow : private DialogView {
 public:
  // The thread starts here and uses `files` by reference, so the directory has to outlive the
  // window.
  explicit UnseenWindow(const ScratchDirectory& files)
      : thread_([this, &files] { gui_main(*this, files.directory(), errors_); }) {}

  // The press of `no_id` ends the window's loop before the members that it uses go away. After an
  // earlier `close` the thread is no longer joinable, and there is nothing left to wait for.
  ~UnseenWindow() override { close(no_id); }

  /// Returns when the window has acted on the press and shown the result.
  void press(ControlId button) {
    send(button);
    ASSERT_TRUE(eventually([this] {
      const std::scoped_lock lock(mutex_);
      // Taking a press empties `shown_`, and only the next `show` fills it, so both conditions
      // together mean that the state on view is newer than the press.
      return !pressed_ && !shown_.empty();
    }));
  }

  /// Returns when the program would end.
  void close(ControlId button) {
    send(button);
    if (thread_.joinable()) thread_.join();
  }

  DialogState shown() {
    const std::scoped_lock lock(mutex_);
    return shown_;
  }
  std::string text(ControlId id) { return shown()[id].text; }

  [[nodiscard]] bool comes_to_show(ControlId id, const std::string& pattern) {
    // The pattern has to match the whole text. Between a press and the next `show` the text is
    // empty, because the lookup in the copied state adds a blank entry.
    return eventually([&] { return testing::Value(text(id), MatchesRegex(pattern)); });
  }

  std::set<ControlId> enabled_among(std::set<ControlId> buttons) {
    const DialogState state = shown();
    // `at` throws if nothing has been shown yet, so a test first waits for some text or for a
    // press to be done.
    std::erase_if(buttons, [&](ControlId id) { return !state.at(id).enabled; });
    return buttons;
  }
  std::set<ControlId> offered() {
    return enabled_among({button::run, button::stop, button::restart, button::close});
  }

  /// What went to standard error; to be read after `close`.
  std::string errors() const { return errors_.str(); }

 private:
  void send(ControlId button) {
    const std::scoped_lock lock(mutex_);
    // A press that the window has not yet taken would be replaced here; `press` waits until it is
    // gone.
    pressed_ = button;
  }

  void show(const DialogState& state) override {
    const std::scoped_lock lock(mutex_);
    shown_ = state;
  }

  std::optional<ControlId> wait_for_press() override {
    // The pause comes before the lock, so that the test's thread can press and read in the
    // meantime.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::scoped_lock lock(mutex_);
    if (pressed_) shown_.clear();
    return std::exchange(pressed_, std::nullopt);
  }

  std::ostringstream errors_;
  std::mutex mutex_;
  DialogState shown_;
  std::optional<ControlId> pressed_;
  // Declared last: the thread uses the members above, so they must exist before it starts and
  // remain until it is joined.
  std::jthread thread_;
};

constexpr const char* any_number = "[0-9]+";
constexpr const char* any_time = "[0-9]{2}:[0-9]{2}:[0-9]{2}";

TEST(RunControl, TheButtonsFollowARunThroughStopRestartAndRun) {
  const StillCase files;
  files.make_endless();
  UnseenWindow window(files);
  ASSERT_TRUE(window.comes_to_show(field::iterations, any_number));
  EXPECT_EQ(window.text(field::status), "Executing");
  EXPECT_THAT(window.text(field::current_time), MatchesRegex(any_time));
  EXPECT_THAT(window.offered(), UnorderedElementsAre(button::stop));
  window.press(button::close);  // disabled, so nothing happens

  window.press(button::stop);
  EXPECT_THAT(window.enabled_among({button::stop}), IsEmpty());
  ASSERT_TRUE(window.comes_to_show(field::status, "Execution stopped at .*"));
  EXPECT_THAT(window.offered(), UnorderedElementsAre(button::run, button::restart, button::close));
  EXPECT_THAT(window.text(field::end_time), MatchesRegex(any_time));

  // Without screen output, the fields show what Restart and Run themselves do to them.
  files.set("screen_switch", "OFF");
  // Restart is compared with the whole stopped state, so a change in some other field would fail
  // the test too.
  DialogState expected = window.shown();
  window.press(button::restart);
  expected[field::end_time].text = "";
  expected[field::status].text = "Executing";
  for (const ControlId id : {button::run, button::stop, button::restart, button::close}) {
    expected[id].enabled = id == button::stop;
  }
  EXPECT_EQ(window.shown(), expected);
  window.press(button::stop);
  ASSERT_TRUE(window.comes_to_show(field::status, "Execution stopped at .*"));

  files.set("end_day", "2.0");
  window.press(button::run);
  ASSERT_TRUE(window.comes_to_show(field::status, "Normal termination at .*"));
  EXPECT_EQ(window.text(field::iterations), "");
  EXPECT_TRUE(files.contains("rso.opt"));
  // There is a restart file, yet Restart is not offered after a run that reached its end.
  EXPECT_THAT(window.offered(), UnorderedElementsAre(button::run, button::close));
}

/// A restarted run whose end day is the day of its restart file takes no step: what it shows is
/// the state that it read, that of the end of the run that wrote the file.
TEST(RunControl, ARestartedRunShowsItsStateBeforeItTakesAStep) {
  const StillCase files;
  // Steps of a 128th of a day reach day 1.5 exactly, and the last of them writes a restart file.
  files.set("max_time_steps", "675.0");
  files.set("end_day", "1.5");
  files.write_restart_files("1.5", "10.0");
  UnseenWindow first(files);
  ASSERT_TRUE(first.comes_to_show(field::status, "Normal termination at .*"));
  ASSERT_TRUE(files.contains("rso1.opt"));

  files.set("restart_input_switch", "ON");
  std::string control = files.read("hm_con.npt");
  // The 17 characters are a line break, 8 blanks, the 7 of "rso.opt" and a line break. If they are
  // not found, `replace` throws.
  control.replace(control.find("\n        rso.opt\n"), 17, "\n        rso1.opt\n");
  files.write("hm_con.npt", control);
  UnseenWindow second(files);
  ASSERT_TRUE(second.comes_to_show(field::status, "Normal termination at .*"));
  // Half a day of steps of 675 s.
  EXPECT_EQ(second.text(field::iterations), "64");
}

TEST(RunControl, ARunThatFailsAtOnceLeavesRunAndCloseToPress) {
  const ScratchDirectory files;
  // With a restart file in place, only the failure can keep Restart from being offered.
  files.write("rso.opt", "from an earlier run");
  UnseenWindow window(files);
  // Together with the run that the window starts by itself, the 20 presses make 21 failures.
  for (int attempt = 0; attempt < 20; ++attempt) {
    ASSERT_TRUE(window.comes_to_show(field::status, "Could not open hm_con.npt"));
    ASSERT_THAT(window.offered(), UnorderedElementsAre(button::run, button::close));
    window.press(button::run);
  }
  ASSERT_TRUE(window.comes_to_show(field::status, "Could not open hm_con.npt"));

  // An empty control file can be opened, so the failure moves from opening to reading, and its
  // text goes to hm.err.
  files.write("hm_con.npt", "");
  window.press(button::run);
  ASSERT_TRUE(window.comes_to_show(field::status, "Runtime error - see hm.err"));
  EXPECT_THAT(window.offered(), UnorderedElementsAre(button::run, button::close));
  window.close(button::close);
  // `close` has joined the thread, so the stream can be read without a lock.
  EXPECT_EQ(window.errors(), files.read("hm.err"));
}

TEST(RunControl, ClosingTheWindowAbandonsTheRun) {
  const StillCase files;
  files.make_endless();
  UnseenWindow window(files);
  ASSERT_TRUE(window.comes_to_show(field::iterations, any_number));
  // `no_id` closes the window even during a run, when the Close button is disabled. Unlike Stop,
  // it leaves no restart file, and the snapshot lacks its closing statistics.
  window.close(no_id);
  EXPECT_FALSE(files.contains("rso.opt"));
  EXPECT_THAT(files.read("snapshot_1.opt"), Not(HasSubstr("Runtime statistics")));
}

bool some_thread_has_niceness(int niceness) {
  return std::ranges::any_of(fs::directory_iterator("/proc/self/task"), [&](const auto& task) {
    // Linux lists each thread of the process as a number in this directory and keeps a niceness
    // for each; `getpriority` accepts such a number in place of a process.
    return getpriority(PRIO_PROCESS, std::stoi(task.path().filename())) == niceness;
  });
}

TEST(RunControl, APriorityButtonActsOnTheWorkerAndShowsTheChoice) {
  const StillCase files;
  files.make_endless();
  UnseenWindow window(files);
  const std::set<ControlId> pair{button::low, button::idle};
  const int normal = getpriority(PRIO_PROCESS, 0);

  window.press(button::low);
  EXPECT_THAT(window.enabled_among(pair), UnorderedElementsAre(button::idle));
  // A normal niceness of 0 becomes 5; from 16 it becomes 19, the highest there is, and not 21.
  EXPECT_TRUE(eventually([&] { return some_thread_has_niceness(std::min(normal + 5, 19)); }));
  // Here 0 stands for the calling thread, which has to keep its own niceness.
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), normal);

  window.press(button::stop);
  window.press(button::idle);
  // After the stop the worker may have ended already, so only the buttons are checked.
  EXPECT_THAT(window.enabled_among(pair), UnorderedElementsAre(button::low));
}

TEST(RunDirectory, AWrongNameIsReportedAndTheWorkingDirectoryTaken) {
  const ScratchDirectory files;
  files.write("lake/hm_con.npt", "");
  const std::string here = fs::current_path();
  const struct {
    std::string argument, directory, complaint;
  } cases[] = {
      {"", here, ""},
      {fs::relative(files.path("lake")), fs::canonical(files.path("lake")), ""},
      {files.path("sea"), here, "The directory does not exist: "},
      {files.path("lake/hm_con.npt"), here, "This is not a directory: "},
  };
  for (const auto& [argument, directory, complaint] : cases) {
    std::ostringstream out;
    EXPECT_EQ(find_run_directory(argument, out).path(), directory);
    // A refused name is reported together with the name itself and a line break; a good or an
    // empty one writes nothing.
    EXPECT_EQ(out.str(), complaint.empty() ? "" : complaint + argument + '\n');
  }
}

}  // namespace
}  // namespace pelmaridon
