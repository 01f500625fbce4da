#pragma once

// The three things that can be done with the items of a restart record: count their bytes, write
// them and read them. One list of items serves all three.

#include <cstdint>
#include <span>
#include <type_traits>

#include "model/constituent_field.hpp"
#include "support/binary_records.hpp"

namespace pelmaridon::restart {

/// How each kind of item becomes bytes. `Transfer` moves the bytes of reals and integers.
template <class Transfer>
class Items {
 public:
  explicit Items(Transfer transfer) : transfer_(transfer) {}

  /// Numbers, flags, and arrays or views of them, one after the other.
  void operator()(auto&&... items) { (one(items), ...); }

  /// A second copy of something that the file holds elsewhere, or that a run derives: written, but
  /// not taken back.
  template <class T>
  void copy(const T& item) {
    if constexpr (Transfer::reads) {
      T discarded = item;
      one(discarded);
    } else {
      one(item);
    }
  }

  /// A field that may have no storage, and then stands in the file as zeros.
  void plane(auto& field, GridShape shape) { field.empty() ? copy(PerCell(shape)) : one(field); }

  /// A list that may not have grown to its `count` yet, and then ends in zeros.
  void filled(auto& values, std::size_t count) {
    auto whole = values;
    whole.resize(count);
    one(whole);
    if constexpr (Transfer::reads) values = whole;
  }

  /// A plane for every constituent, whatever the layout in memory; zeros for those that are off.
  void constituents(auto& field, GridShape shape, int constituent_count) {
    PerCell values(shape);
    for (const int c : one_to(constituent_count)) {
      const auto for_cells = [&](auto visit) {
        for (const int I : one_to(shape.segments)) {
          for (const int K : one_to(shape.layers)) visit(K, I);
        }
      };
      for_cells([&](int K, int I) { values(K, I) = field.value_or_zero(K, I, c); });
      one(values);
      if constexpr (Transfer::reads) {
        if (field.holds(c)) for_cells([&](int K, int I) { field(K, I, c) = values(K, I); });
      }
    }
  }

 private:
  template <class T>
  void one(T& item) {
    using Value = std::remove_const_t<T>;
    if constexpr (std::is_same_v<Value, bool>) {
      std::int32_t word = item ? -1 : 0;
      one(word);
      if constexpr (Transfer::reads) item = (word & 1) != 0;
    } else if constexpr (std::is_arithmetic_v<Value>) {
      transfer_(std::span(&item, 1));
    } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*item.data())>, bool>) {
      for (auto& flag : item) one(flag);
    } else {
      transfer_(std::span(item.data(), item.size()));
    }
  }

  Transfer transfer_;
};

struct Count {
  static constexpr bool reads = false;
  std::size_t& bytes;
  void operator()(auto values) const { bytes += values.size_bytes(); }
};

struct Write {
  static constexpr bool reads = false;
  BinaryRecordWriter& file;
  void operator()(auto values) const { file.write(std::as_bytes(values)); }
};

struct Read {
  static constexpr bool reads = true;
  BinaryRecordReader& file;
  void operator()(auto values) const { file.read(std::as_writable_bytes(values)); }
};

/// The bytes of the record whose items `list`(items) names.
std::size_t record_length(auto list) {
  std::size_t bytes = 0;
  Items items(Count{bytes});
  list(items);
  return bytes;
}

void write_record(BinaryRecordWriter& file, auto list) {
  file.begin_record(record_length(list));
  Items items(Write{file});
  list(items);
}

}  // namespace pelmaridon::restart
