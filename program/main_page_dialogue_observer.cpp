#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "conversions/number_conversions.h"
#include "platform/page_messages.h"
#include "program/main_dialogue_observer.h"

namespace kokbul {
namespace {

// Hands the page each equation as stored and its roots, each with the text
// the console shows for it, so that the page can plot them without reading
// the terminal back.
class PageDialogueObserver final : public DialogueObserver {
 public:
  void equation_read(std::span<const float> coefficients) override {
    send_page_message("equation", coefficients, {});
  }

  void roots_written(std::span<const float> roots) override {
    std::array<RealText, most_roots> texts;
    std::array<std::string_view, most_roots> views;
    const std::size_t count = roots.size() < most_roots ? roots.size() : most_roots;
    for (std::size_t index = 0; index < count; ++index) {
      texts[index] = RealFormatter::format_real(roots[index]);
      views[index] = texts[index].view();
    }
    send_page_message("roots", roots.first(count), std::span(views).first(count));
  }

 private:
  static constexpr std::size_t most_roots = 3;
};

}  // namespace

DialogueObserver* dialogue_observer_of_this_build() {
  static PageDialogueObserver observer;
  return &observer;
}

}  // namespace kokbul
