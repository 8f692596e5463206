#pragma once

// Every compiler switch of the program, each fast path beside the plain
// C++20 that stands in for it with the same results. GCC and Clang get
// their attributes and their built-in 128-bit integer; any other compiler
// gets the plain path. A build for GCC or Clang takes the plain path too
// when it undefines __SIZEOF_INT128__ and defines KOKBUL_WITHOUT_GNU_ATTRIBUTES
// (the portable-arithmetic preset does both), so that it is built and
// tested.

#include <bit>

#include "conversions/detail/wide_arithmetic.h"

// Attributes that only steer the optimiser: where a call is inlined and
// which paths are rarely taken. Leaving them out changes no result.
#if defined(__GNUC__) && !defined(KOKBUL_WITHOUT_GNU_ATTRIBUTES)
#define KOKBUL_ALWAYS_INLINE [[gnu::always_inline]] inline
#define KOKBUL_NOINLINE [[gnu::noinline]]
#define KOKBUL_COLD [[gnu::cold]]
#else
#define KOKBUL_ALWAYS_INLINE inline
#define KOKBUL_NOINLINE
#define KOKBUL_COLD
#endif

namespace kokbul {

namespace detail {

// The unsigned 128-bit integer of the conversions: the compiler's own where
// it has one (two 64-bit registers, a multiplication in one or two
// instructions), else PortableUint128.
#if defined(__SIZEOF_INT128__)
__extension__ using uint128 = unsigned __int128;
#else
using uint128 = PortableUint128;
#endif

}  // namespace detail

// The bits of a value as another type of the same size. The standard
// library's own where it has one; libc++ 13 (the WebAssembly build's) lacks
// it, but its compiler has the builtin the standard one is made of.
#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace kokbul
