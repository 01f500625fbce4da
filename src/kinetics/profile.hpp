#pragma once

// Arithmetic on whole columns. `rate * (lpom + rpom)` computes nothing: it is a formula that gives
// a value for any layer K. Storing it runs one loop down the column, however many terms it has, and
// a term that is never stored costs nothing.

#include <functional>
#include <type_traits>

#include "model/fields.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {

/// A function of the layer. It holds its operands by value, so it may outlive their names.
template <class Function>
struct Formula {
  Function function;
  double operator()(int K) const { return function(K); }
};
template <class Function>
Formula(Function) -> Formula<Function>;

template <class T>
inline constexpr bool is_formula = false;
template <class Function>
inline constexpr bool is_formula<Formula<Function>> = true;

/// What has a value in each layer: a stored column or a formula.
template <class T>
concept Profile = is_formula<T> || std::is_same_v<T, Column> || std::is_same_v<T, ConstColumn>;

/// A profile, or a number that holds for all layers.
template <class T>
concept Term = Profile<T> || std::is_same_v<T, double>;

/// Two terms that are not both plain numbers.
template <class A, class B>
concept Operands = Term<A> && Term<B> &&(Profile<A> || Profile<B>);

template <Term T>
double in_layer(const T& term, [[maybe_unused]] int K) {
  if constexpr (Profile<T>) {
    return term(K);
  } else {
    return term;
  }
}

/// A function of numbers, applied layer by layer.
template <class Function, Term... Terms>
auto layerwise(Function function, Terms... terms) {
  return Formula{[=](int K) { return function(in_layer(terms, K)...); }};
}

/// Two terms joined by an operation. These nest deeply, so they are a named type: the name of a
/// lambda repeats those of its operands, and the compiler's memory would double with every term.
template <class Operation, Term A, Term B>
struct Joined {
  A a;
  B b;
  double operator()(int K) const { return Operation{}(in_layer(a, K), in_layer(b, K)); }
};

template <class Operation, Term A, Term B>
Formula<Joined<Operation, A, B>> join(A a, B b) {
  return {{a, b}};
}

template <class A, class B>
auto operator+(A a, B b) requires Operands<A, B> {
  return join<std::plus<>>(a, b);
}
template <class A, class B>
auto operator-(A a, B b) requires Operands<A, B> {
  return join<std::minus<>>(a, b);
}
template <class A, class B>
auto operator*(A a, B b) requires Operands<A, B> {
  return join<std::multiplies<>>(a, b);
}
template <class A, class B>
auto operator/(A a, B b) requires Operands<A, B> {
  return join<std::divides<>>(a, b);
}

struct Lesser {
  double operator()(double x, double y) const { return y < x ? y : x; }
};
struct Greater {
  double operator()(double x, double y) const { return x < y ? y : x; }
};

/// The smaller of two terms in each layer.
template <class A, class B>
auto lesser(A a, B b) requires Operands<A, B> {
  return join<Lesser>(a, b);
}

/// The larger of two terms in each layer.
template <class A, class B>
auto greater(A a, B b) requires Operands<A, B> {
  return join<Greater>(a, b);
}

/// Stores a term in the given layers. The term may read `target` in the same layer, but no other.
template <Term T>
void assign(Column target, Range layers, T term) {
  vector_store<layer_vector>(target, layers, [&term](int K) { return in_layer(term, K); });
}

}  // namespace pelmaridon
