#pragma once

// The compiler switches every layer may use, each beside the plain C++20
// that stands in for it with the same results: GCC and Clang get their
// attributes, any other compiler the plain path. A build for GCC or Clang
// takes the plain path too when it defines KOKBUL_WITHOUT_GNU_ATTRIBUTES
// (the portable-arithmetic preset does), so that it is built and tested.
// The conversions' 128-bit integer is their own switch
// (conversions/detail/uint128.h).

#include <bit>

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
