#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/range.hpp"

namespace pelmaridon {

/// Reports an index outside 1..`extent` and aborts: this is a fault of the code, not of the input.
[[noreturn]] void index_out_of_bounds(std::ptrdiff_t index, std::ptrdiff_t extent);

/// The offset of a 1-based index, tested against its extent in builds that check bounds.
constexpr std::ptrdiff_t offset_of(std::ptrdiff_t index, [[maybe_unused]] std::ptrdiff_t extent) {
#ifdef PELMARIDON_CHECK_BOUNDS
  if (index < 1 || index > extent) index_out_of_bounds(index, extent);
#endif
  return index - 1;
}

/// A non-owning window on contiguous elements, indexed from 1 with the first index fastest.
template <class T, int Rank>
class View {
 public:
  using Extents = std::array<std::ptrdiff_t, Rank>;

  constexpr View() = default;
  constexpr View(T* data, const Extents& extents) : data_(data), extents_(extents) {}
  constexpr operator View<const T, Rank>() const requires(!std::is_const_v<T>) {
    return {data_, extents_};
  }

  template <class... Indices>
  constexpr T& operator()(Indices... indices) const requires(sizeof...(Indices) == Rank) {
    return data_[offset<0>(indices...)];
  }

  /// Fixes the last index: a column of a field over the grid, or one plane of a stack of fields.
  constexpr auto slice(int index) const requires(Rank > 1) {
    typename View<T, Rank - 1>::Extents inner{};
    std::ptrdiff_t stride = 1;
    for (int n = 0; n < Rank - 1; ++n) stride *= inner[n] = extents_[n];
    return View<T, Rank - 1>(data_ + stride * offset_of(index, extents_[Rank - 1]), inner);
  }

  /// The extent of a dimension; dimensions too are counted from 1.
  constexpr int extent(int dimension = 1) const {
    return static_cast<int>(extents_[dimension - 1]);
  }
  constexpr const Extents& extents() const { return extents_; }
  constexpr std::size_t size() const {
    std::size_t count = 1;
    for (const std::ptrdiff_t extent : extents_) count *= static_cast<std::size_t>(extent);
    return count;
  }
  constexpr bool empty() const { return size() == 0; }

  constexpr T* data() const { return data_; }
  constexpr T* begin() const { return data_; }
  constexpr T* end() const { return data_ + size(); }
  constexpr void fill(const T& value) const { std::fill(begin(), end(), value); }

 private:
  template <int dimension, class... Rest>
  constexpr std::ptrdiff_t offset(int index, Rest... rest) const {
    const std::ptrdiff_t here = offset_of(index, extents_[dimension]);
    if constexpr (sizeof...(Rest) == 0) {
      return here;
    } else {
      return here + extents_[dimension] * offset<dimension + 1>(rest...);
    }
  }

  T* data_ = nullptr;
  Extents extents_{};
};

/// An array of numbers or flags, indexed from 1 like the input files with the first index fastest,
/// zero at the start, and aligned for the widest vector instructions. An extent may be 0.
template <class T, int Rank>
class Array {
  static_assert(std::is_trivially_copyable_v<T>, "records belong in a List");

 public:
  Array() = default;

  template <class... Counts>
  explicit Array(Counts... counts) requires(sizeof...(Counts) == Rank &&
                                            (std::is_integral_v<Counts> && ...)) {
    allocate({std::max<std::ptrdiff_t>(counts, 0)...});
  }

  Array(const Array& other) { *this = other; }
  Array(Array&& other) noexcept : view_(std::exchange(other.view_, {})) {}
  ~Array() { release(); }

  /// Copying between arrays of one shape allocates nothing and leaves their views valid.
  Array& operator=(const Array& other) {
    if (this == &other) return *this;
    if (view_.extents() != other.view_.extents()) allocate(other.view_.extents());
    std::copy(other.begin(), other.end(), begin());
    return *this;
  }
  Array& operator=(Array&& other) noexcept {
    std::swap(view_, other.view_);
    return *this;
  }

  template <class... Indices>
  T& operator()(Indices... indices) {
    return view_(indices...);
  }
  template <class... Indices>
  const T& operator()(Indices... indices) const {
    return view_(indices...);
  }

  View<T, Rank> view() { return view_; }
  View<const T, Rank> view() const { return view_; }
  operator View<T, Rank>() { return view(); }
  operator View<const T, Rank>() const { return view(); }

  /// Fixes the last index: a column of a field over the grid, or one plane of a stack of fields.
  auto slice(int index) { return view().slice(index); }
  auto slice(int index) const { return view().slice(index); }

  int extent(int dimension = 1) const { return view_.extent(dimension); }
  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }

  T* data() { return view_.data(); }
  const T* data() const { return view_.data(); }
  T* begin() { return view_.begin(); }
  const T* begin() const { return view_.begin(); }
  T* end() { return view_.end(); }
  const T* end() const { return view_.end(); }
  void fill(const T& value) { view_.fill(value); }

  bool operator==(const Array& other) const {
    return view_.extents() == other.view_.extents() && std::equal(begin(), end(), other.begin());
  }

 private:
  static constexpr std::align_val_t alignment{64};

  void allocate(const typename View<T, Rank>::Extents& extents) {
    std::size_t bytes = sizeof(T);
    for (const std::ptrdiff_t extent : extents) {
      if (__builtin_mul_overflow(bytes, extent, &bytes)) throw std::bad_array_new_length();
    }
    T* const data = bytes == 0 ? nullptr : static_cast<T*>(::operator new(bytes, alignment));
    std::uninitialized_value_construct_n(data, bytes / sizeof(T));
    release();
    view_ = {data, extents};
  }
  void release() { ::operator delete(view_.data(), alignment); }

  View<T, Rank> view_;
};

/// Things that come in numbers (branches, gates, algal groups), counted from 1.
template <class T>
class List {
  static_assert(!std::is_same_v<T, bool>, "flags belong in an Array");

 public:
  List() = default;
  explicit List(int count, const T& item = {}) : items_(std::max(count, 0), item) {}

  T& operator()(int number) { return items_[offset_of(number, size())]; }
  const T& operator()(int number) const { return items_[offset_of(number, size())]; }

  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  Range numbers() const { return one_to(size()); }

  /// The items 1..`count`.
  std::span<T> first(int count) { return std::span(items_).first(count); }
  std::span<const T> first(int count) const { return std::span(items_).first(count); }

  T& push_back(T item) { return items_.emplace_back(std::move(item)); }
  void clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto begin() const { return items_.begin(); }
  auto end() { return items_.end(); }
  auto end() const { return items_.end(); }

  bool operator==(const List&) const = default;

 private:
  std::vector<T> items_;
};

}  // namespace pelmaridon
