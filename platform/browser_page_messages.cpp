#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/page_messages.h"

// The body is JavaScript, which the C++ formatter would break.
// clang-format off

// The host gets {kind, numbers, texts}; a host without `notice` (the node
// host of the tests) is told nothing. Texts arrive as (pointer, length)
// pairs of WebAssembly's 32-bit addresses and lengths.
EM_JS(void, kokbul_notice, (const char* kind, std::size_t kind_length, const float* numbers,
                            std::size_t count, const std::uintptr_t* texts, std::size_t text_count), {
  const host = Module.kokbulHost;
  if (typeof host.notice !== 'function') return;
  const decoder = new TextDecoder();
  const text = (at, length) => decoder.decode(HEAPU8.slice(at, at + length));
  const pairs = HEAPU32.slice(texts >>> 2, (texts >>> 2) + 2 * (text_count >>> 0));
  const message = {
    kind: text(kind, kind_length >>> 0),
    numbers: Array.from(HEAPF32.slice(numbers >>> 2, (numbers >>> 2) + (count >>> 0))),
    texts: [],
  };
  for (let index = 0; index < pairs.length; index += 2) {
    message.texts.push(text(pairs[index], pairs[index + 1]));
  }
  host.notice(message);
});

// clang-format on

namespace kokbul {

void send_page_message(std::string_view kind, std::span<const float> numbers,
                       std::span<const std::string_view> texts) {
  std::vector<std::uintptr_t> pairs;
  pairs.reserve(2 * texts.size());
  for (const std::string_view text : texts) {
    pairs.push_back(reinterpret_cast<std::uintptr_t>(text.data()));
    pairs.push_back(text.size());
  }
  kokbul_notice(kind.data(), kind.size(), numbers.data(), numbers.size(), pairs.data(),
                texts.size());
}

}  // namespace kokbul
