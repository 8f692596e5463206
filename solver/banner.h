#pragma once

#include <array>
#include <string_view>

namespace kokbul {

// The opening banner: the program's name in block letters, and a credit.
inline constexpr std::array<std::string_view, 7> banner_records = {
    "*   *  ***  *   * ****  *   * *      *",
    "*  *  *   * *  *  *   * *   * *       *",
    "* *   *   * * *   *   * *   * *   *",
    "**    *   * **    ****  *   * *      *",
    "* *   *   * * *   *   * *   * *       *",
    "*  *  *   * *  *  *   * *   * *       *",
    "*   *  ***  *   * ****   ***  *****  *   Kokbul Takimi",
};

}  // namespace kokbul
