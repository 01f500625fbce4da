#include "output/restart/supplement.hpp"

#include <array>
#include <span>
#include <string>

#include "output/restart/items.hpp"
#include "output/restart/supplement_sections.hpp"
#include "support/error.hpp"

// After the tag and the version, each section has the number of its counts, the counts, the number
// of its bytes and the bytes, so that one that does not fit can be passed over.

namespace pelmaridon::restart {
namespace {

constexpr std::string_view tag = "PELMARIDON STATE";

std::uint64_t length_of(auto section, const Model& model) {
  if (section.counts(model).empty()) return 0;
  return record_length([&](auto& items) { section.list(items, model); });
}

template <class Value>
Value read_value(BinaryRecordReader& file) {
  Value value{};
  file.read(std::as_writable_bytes(std::span(&value, 1)));
  return value;
}

/// The version of the record, which the file is then left at the first section of; 0 when the
/// file has no such record.
std::int32_t find_supplement(BinaryRecordReader& file) {
  while (!file.at_end()) {
    if (file.begin_record() < tag.size() + sizeof supplement_version) continue;
    if (!std::ranges::equal(read_value<std::array<char, tag.size()>>(file), tag)) continue;
    return read_value<std::int32_t>(file);
  }
  return 0;
}

/// Why a section that the run uses was not restored from a record of `version`.
std::string why_not_restored(std::int32_t version, std::int32_t since) {
  const std::string record = "its further record is of version " + std::to_string(version);
  if (version == 0) return "it has no further record";
  if (version > supplement_version || version < 1)
    return record + ", which this program cannot read";
  if (version < since) return record + ", which had no place for it";
  return "it was kept for other counts than this model's";
}

Counts read_counts(BinaryRecordReader& file) {
  Counts counts;
  for (auto left = read_value<std::uint32_t>(file); left > 0; --left) {
    counts.push_back(read_value<std::int32_t>(file));
  }
  return counts;
}

enum class Restored { yes, not_fitting, earlier_layout };

Restored read_section(auto section, Model& model, BinaryRecordReader& file, std::int32_t version) {
  const Counts counts = read_counts(file);
  const auto length = read_value<std::uint64_t>(file);
  if (counts.empty() || counts != section.counts(model)) {
    file.skip(length);
    return Restored::not_fitting;
  }
  if (length != length_of(section, model)) {
    if (version != 1) {
      file.reject("the state of " + std::string(section.subject) + " has the wrong length");
    }
    file.skip(length);
    return Restored::earlier_layout;
  }
  Items items(Read{file});
  section.list(items, model);
  if constexpr (requires { section.finish(model); }) section.finish(model);
  return Restored::yes;
}

}  // namespace

bool needs_supplement(const Model& model) {
  bool needed = false;
  for_each_feature([&](auto section) { needed = needed || !section.counts(model).empty(); });
  // Rates computed anew from the restored state would differ from the last update in the last bits.
  return needed || !KineticRates<const LastingRates>::counts(model).empty();
}

void write_supplement(const Model& model, const LastingRates& rates, BinaryRecordWriter& file) {
  write_record(file, [&](auto& items) {
    items(tag, supplement_version);
    for_each_section(rates, [&](auto section) {
      const Counts counts = section.counts(model);
      items(static_cast<std::uint32_t>(counts.size()), counts, length_of(section, model));
      if (!counts.empty()) section.list(items, model);
    });
  });
}

void read_supplement(Model& model, LastingRates& rates, BinaryRecordReader& file) {
  const std::int32_t version = find_supplement(file);
  const bool known = version >= 1 && version <= supplement_version;
  // While the first version was being made, the macrophytes' section grew and the kinetic rates
  // were added at the end, under the same number. Of a record of that time, a section of the
  // other length is passed over, and those beyond its end start anew; a section is checked whole
  // before any of it is taken.
  bool record_ended = false;
  for_each_section(rates, [&](auto section) {
    Restored restored = Restored::not_fitting;
    if (known && version >= section.since && !record_ended) {
      try {
        restored = read_section(section, model, file, version);
      } catch (const InputError&) {
        if (version != 1) throw;
        record_ended = true;
        restored = Restored::earlier_layout;
      }
    }
    if (restored == Restored::yes || section.counts(model).empty()) return;
    const std::string why = restored == Restored::earlier_layout
                                ? "its further record is of version 1 in an earlier layout"
                                : why_not_restored(version, section.since);
    std::string instead = "the initial values are used";
    if constexpr (requires { section.instead; }) instead = section.instead;
    model.warnings.write_at_start(model.files.restart_file_name + " holds no state of " +
                                  std::string(section.subject) + " that fits this model, as " +
                                  why + "; " + instead);
  });
}

}  // namespace pelmaridon::restart
