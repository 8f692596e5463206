#pragma once

// libc++ 13, the standard library of the WebAssembly build, has no
// std::bit_cast; its compiler has the builtin the standard one is made of.
// The build puts this in front of every file only there.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
