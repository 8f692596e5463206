#pragma once

#include <span>
#include <string_view>

namespace kokbul {

// A message to the web page beside the console: a kind, numbers in single
// precision exactly as given, and texts. What they mean is the sender's and
// the page's business. Exists in the page's build only.
void send_page_message(std::string_view kind, std::span<const float> numbers,
                       std::span<const std::string_view> texts);

}  // namespace kokbul
