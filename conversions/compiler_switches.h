#pragma once

#include <bit>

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
