#!/usr/bin/env bash
# Fails when a C or C++ source file differs from what clang-format makes of
# it. The power-of-ten table is left as its generator writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' | grep -v '^conversions/detail/power_of_ten_tables\.h$')
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
