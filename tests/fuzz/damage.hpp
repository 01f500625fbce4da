#pragma once

// The ways in which a text file is damaged, listed so that every one of them can be tried.

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {

/// One change to one file of a case. Lines and columns count from 1.
struct Damage {
  enum class Kind { remove_file, cut_before_line, drop_line, double_line, replace_text };

  Kind kind = Kind::remove_file;
  std::string file;
  int line = 0;
  int column = 0;
  int length = 0;  ///< of the text that `text` replaces
  std::string text;

  void apply(const ScratchDirectory& files) const;

  /// For example `hm_con.npt:28:9="     NaN"`.
  [[nodiscard]] std::string describe() const;
};

/// The file missing; and cut before, without, or with two of each of its lines.
std::vector<Damage> line_damages(const ScratchDirectory& files, const std::string& file);

/// Each number, print format and file name replaced by each of a list of awkward ones. Fields are
/// found between the commas of a comma-separated file, else in steps of 8 columns from the
/// end of each line.
std::vector<Damage> field_damages(const ScratchDirectory& files, const std::string& file);

/// Each option word replaced by each of the others of its kind.
std::vector<Damage> word_flips(const ScratchDirectory& files, const std::string& file);

inline constexpr std::size_t record_patch_size = 12;

/// A sound file of binary records with some of its bytes overwritten. Each patch gives a record in
/// one byte, a place in it in three, and eight new bytes; so the short records get their share.
std::string patch_records(std::string file, std::string_view patches);

/// `count` of the damages, drawn with repetition. A seed gives the same ones on every system.
std::vector<Damage> draw(const std::vector<Damage>& damages, int count, std::mt19937& random);

}  // namespace pelmaridon
