#pragma once

// The unsigned 128-bit integer of the conversions: the compiler's own where
// it has one (two 64-bit registers, a multiplication in one or two
// instructions), else PortableUint128 with the same results. A build for
// GCC or Clang takes the plain one when it undefines __SIZEOF_INT128__ (the
// portable-arithmetic preset does), so that it is built and tested.

#include "conversions/detail/wide_arithmetic.h"

namespace kokbul::detail {

#if defined(__SIZEOF_INT128__)
__extension__ using uint128 = unsigned __int128;
#else
using uint128 = PortableUint128;
#endif

}  // namespace kokbul::detail
