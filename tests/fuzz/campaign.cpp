// Tries the damages of some files of a case, and prints a line for each run:
// "ok", "refused" or "FAULT", the damage, and what there is to say, with tabs between them.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fuzz/trial.hpp"
#include "support/number_parser.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

constexpr const char* usage = R"(usage: damage_campaign CASE KIND TOGETHER RUNS STEPS SEED FILE...
  KIND      lines, fields, words, or settings (words, and numbers of a modest size)
  TOGETHER  the most damages in one run; with 1, none is tried twice
  RUNS      the most runs
  STEPS     the length of a run
)";

constexpr rlim_t megabyte = 1 << 20;
constexpr rlim_t memory_limit = 1024 * megabyte;
constexpr rlim_t file_size_limit = 256 * megabyte;
constexpr int processor_seconds = 10;  ///< for each run

/// A damaged run may take shorter steps; beyond this factor it is stopped.
constexpr int step_allowance = 2;

// Called in the child after the fork, so the parent keeps its own limits. The soft and the hard
// limit get the same value, which keeps the child from raising the soft one again.
void limit_resources() {
  const auto limit = [](auto resource, rlim_t most) {
    const rlimit bounds{most, most};
    setrlimit(resource, &bounds);
  };
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_FSIZE, file_size_limit);
  limit(RLIMIT_RSS, memory_limit);
#ifndef __SANITIZE_ADDRESS__  // which reserves terabytes of addresses
  // This counts reserved addresses, not memory in use, so it is twice as wide: 2048 MB. Beyond it
  // an allocation fails instead of draining the machine.
  limit(RLIMIT_AS, 2 * memory_limit);
#endif
}

using Runs = std::vector<std::vector<Damage>>;

// A fault outranks an error text, so a run with both is a "FAULT". Columns with nothing to say
// stay empty but keep their tabs, as the damages do for the undamaged first run.
void report(const std::vector<Damage>& damages, const Verdict& verdict) {
  std::string line = !verdict.fault.empty()       ? "FAULT"
                     : verdict.error_text.empty() ? "ok"
                                                  : "refused";
  line += '\t';
  for (const Damage& damage : damages) line += damage.describe() + ' ';
  line += '\t' + verdict.fault + '\t' + verdict.error_text;
  // Error texts can span several lines; a run must stay on one.
  std::ranges::replace(line, '\n', ' ');
  // Without the flush, a line still in the buffer would be lost when a later run kills the child,
  // or at `_Exit`, which need not flush streams.
  std::cout << line << '\n' << std::flush;
}

/// What the campaign knows of its child process, even after that has crashed.
struct Progress {
  // The index of the run under way, or the number of runs once all are done. After a crash it
  // names the run that caused it.
  std::size_t run = 0;
  bool sound = true;
};

// The mapping has to exist before the fork and be MAP_SHARED: in ordinary memory the child would
// count in its own copy, and the parent would never see how far it came.
Progress& shared_progress() {
  void* memory =
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("Could not share memory");
  return *new (memory) Progress;
}

[[noreturn]] void work_as_child(const EditedCase& original, const Runs& runs, int steps,
                                const ScratchDirectory& files, Progress& progress) {
  limit_resources();
  // Starts where the shared count stands, so a new child takes up the work behind the run that
  // killed the last one.
  for (; progress.run < runs.size(); ++progress.run) {
    const itimerval limit{.it_value = {.tv_sec = processor_seconds}};
    // Arms the timer afresh for each run, so unused time does not carry over. It counts processor
    // time, and its SIGPROF ends the process by default, which the parent then reports as the
    // fault.
    setitimer(ITIMER_PROF, &limit, nullptr);
    const std::vector<Damage>& damages = runs[progress.run];
    const Verdict verdict = judge_damaged_copy(original, damages, step_allowance * steps, files);
    report(damages, verdict);
    if (!verdict.fault.empty()) progress.sound = false;
  }
  // Leaves without static destructors or exit handlers, which belong to the parent.
  std::_Exit(EXIT_SUCCESS);
}

/// A child makes the runs; when one of them kills it, another child goes on with the next.
bool try_all(const EditedCase& original, const Runs& runs, int steps) {
  Progress& progress = shared_progress();
  const ScratchDirectory files;
  while (progress.run < runs.size()) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("Could not start a process");
    if (child == 0) work_as_child(original, runs, steps, files, progress);
    int status = 0;
    waitpid(child, &status, 0);
    // The child came through its last run, so there is no death to report.
    if (progress.run == runs.size()) break;
    // The child died within this run and could not report it, so the parent does. The increment
    // steps past the run; without it the next child would die of the same damage, without end.
    report(runs[progress.run++],
           {.fault = WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "sanitizer report"});
    progress.sound = false;
  }
  return progress.sound;
}

/// Runs with several damages get far only if none of them is refused at first sight.
std::vector<Damage> modest_numbers(std::vector<Damage> damages) {
  // Drops fields wider than a number, such as file names, and numbers from 900 up in size: "999"
  // goes, "25" stays. Text that is no number counts as 900 and so goes too.
  std::erase_if(damages, [](const Damage& damage) {
    constexpr double immodest = 900;
    return damage.length > TextReader::field_width ||
           std::abs(parse_real(damage.text).value_or(immodest)) >= immodest;
  });
  return damages;
}

std::vector<Damage> list_damages(const ScratchDirectory& files, const std::string& kind,
                                 const std::vector<std::string>& names) {
  std::vector<Damage> all;
  const auto add = [&all](const std::vector<Damage>& more) {
    all.insert(all.end(), more.begin(), more.end());
  };
  // The kind "settings" matches two of these tests and gets both the modest numbers and the word
  // flips.
  for (const std::string& name : names) {
    if (kind == "lines") add(line_damages(files, name));
    if (kind == "fields") add(field_damages(files, name));
    if (kind == "settings") add(modest_numbers(field_damages(files, name)));
    if (kind == "words" || kind == "settings") add(word_flips(files, name));
  }
  return all;
}

bool run_campaign(const std::vector<std::string>& arguments) {
  constexpr int options = 6;
  // Six options come before the file names, so at least seven arguments are needed.
  if (arguments.size() <= options) throw std::invalid_argument(usage);
  const int together = std::stoi(arguments[2]);
  const int most_runs = std::stoi(arguments[3]);
  const int steps = std::stoi(arguments[4]);
  std::mt19937 random(std::stoi(arguments[5]));

  const EditedCase original(case_path(arguments[0]));
  supply_optional_series(original);
  shorten_run(original, steps);
  // Listed only after the edits above, because a damage holds the line, column and length of a
  // field as the files now stand.
  std::vector<Damage> all =
      list_damages(original.files(), arguments[1], {arguments.begin() + options, arguments.end()});
  std::ranges::shuffle(all, random);

  // Its list of damages is empty, so a case that fails by itself shows in the first line of
  // output.
  Runs runs(1);  // the first is the case as it is
  // With single damages the shuffled list is walked once and also bounds the number of runs. With
  // several, each run draws anew, and only `most_runs` ends the loop.
  for (int run = 0; run < most_runs && (together > 1 || run < std::ssize(all)); ++run) {
    // Gives 1 to `together` damages: with 3, the remainder is 0, 1 or 2 and the count 1, 2 or 3.
    const int count = 1 + static_cast<int>(random() % together);
    runs.push_back(together > 1 ? draw(all, count, random) : std::vector{all[run]});
  }
  return try_all(original, runs, steps);
}

}  // namespace
}  // namespace pelmaridon

int main(int count, char** arguments) {
  try {
    return pelmaridon::run_campaign({arguments + 1, arguments + count}) ? EXIT_SUCCESS
                                                                        : EXIT_FAILURE;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
