#include <emscripten.h>

#include <cstddef>

#include "platform/page_messages.h"

// The body is JavaScript, which the C++ formatter would break.
// clang-format off

// The texts come first, one call each, and wait in `Module` for the message
// they belong to. The host gets {kind, numbers, texts}; a host without
// `notice` (the node host of the tests) is told nothing.
EM_JS(void, kokbul_page_message_text, (const char* text, std::size_t length), {
  if (!Module.kokbulMessageTexts) Module.kokbulMessageTexts = [];
  Module.kokbulMessageTexts.push(new TextDecoder().decode(HEAPU8.slice(text, text + (length >>> 0))));
});

EM_JS(void, kokbul_page_message, (const char* kind, std::size_t kind_length,
                                  const float* numbers, std::size_t count), {
  const message = {
    kind: new TextDecoder().decode(HEAPU8.slice(kind, kind + (kind_length >>> 0))),
    numbers: Array.from(HEAPF32.slice(numbers >>> 2, (numbers >>> 2) + (count >>> 0))),
    texts: Module.kokbulMessageTexts || [],
  };
  Module.kokbulMessageTexts = [];
  const host = Module.kokbulHost;
  if (typeof host.notice === 'function') host.notice(message);
});

// clang-format on

namespace kokbul {

void send_page_message(std::string_view kind, std::span<const float> numbers,
                       std::span<const std::string_view> texts) {
  for (const std::string_view text : texts) kokbul_page_message_text(text.data(), text.size());
  kokbul_page_message(kind.data(), kind.size(), numbers.data(), numbers.size());
}

}  // namespace kokbul
