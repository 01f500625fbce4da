/*
 * Takes the local time apart into calendar fields and formats them as text, and measures the
 * processor time of the process. The texts come from the stored fields alone, so those made from
 * one WallTime agree with each other.
 */
#include "support/clock.hpp"

#include <ctime>

#include "support/record.hpp"

namespace pelmaridon {
namespace {

std::string join_pairs(int first, int second, int third, std::string_view separator) {
  Record record;
  record.integer(first, 2, 2).text(separator).integer(second, 2, 2).text(separator);
  return record.integer(third, 2, 2).str();
}

}  // namespace

WallTime WallTime::now() {
  const std::time_t instant = std::time(nullptr);
  std::tm local{};
  // std::localtime answers in storage that all threads share.
#ifdef _WIN32
  localtime_s(&local, &instant);
#else
  localtime_r(&instant, &local);
#endif
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec};
}

std::string WallTime::time_text() const { return join_pairs(hour, minute, second, ":"); }

std::string WallTime::date_text() const { return join_pairs(month, day, year % 100, "/"); }

std::string WallTime::time_and_date_text() const { return time_text() + " on " + date_text(); }

// Converted before the division, which could otherwise drop the fraction of a second.
double process_cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace pelmaridon
