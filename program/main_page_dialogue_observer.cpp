#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "conversions/number_conversions.h"
#include "platform/page_messages.h"
#include "program/main_dialogue_observer.h"

namespace kokbul {
namespace {

// Tells the page what a console cannot show, so that the page need not read
// the terminal or standard error back:
//   reading {statement}            the degree or the closing pause is read
//   reading {"coefficients", L}    the coefficient of letter L is read next
//   value {"degree"} [degree]      the degree as read
//   value {L} [value]              the coefficient of letter L as read
//   unread {statement}             values beyond those needed were dropped
//   equation [coefficients]        the equation as stored, for the plot
//   roots [roots] {texts}          the roots, each with the text written
//   report {code, statement}       the report that ended the run, and the
//                                  statement it ended ("" for none)
class PageObserver final : public DialogueObserver, public ReportObserver {
 public:
  void reading(DialogueStatement statement) override {
    statement_ = statement_name(statement);
    send_texts("reading", {statement_});
  }

  void reading_coefficient(char letter) override {
    statement_ = statement_name(DialogueStatement::coefficients);
    send_texts("reading", {statement_, std::string_view(&letter, 1)});
  }

  // The page only tells which values were read, so the nearest single
  // precision number does for a degree beyond 2^24.
  void degree_read(std::int32_t degree) override {
    send_value(statement_name(DialogueStatement::degree), static_cast<float>(degree));
  }

  void coefficient_read(char letter, float value) override {
    send_value(std::string_view(&letter, 1), value);
  }

  void statement_ended(bool values_left_unread) override {
    if (values_left_unread) send_texts("unread", {statement_});
    statement_ = {};
  }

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

  void report_written(std::string_view code) override { send_texts("report", {code, statement_}); }

 private:
  static constexpr std::size_t most_roots = 3;

  static constexpr std::string_view statement_name(DialogueStatement statement) {
    switch (statement) {
      case DialogueStatement::degree:
        return "degree";
      case DialogueStatement::coefficients:
        return "coefficients";
      case DialogueStatement::closing_pause:
        break;
    }
    return "pause";
  }

  static void send_value(std::string_view name, float value) {
    const std::array<std::string_view, 1> names{name};
    send_page_message("value", std::span(&value, 1), names);
  }

  template <std::size_t count>
  static void send_texts(std::string_view kind, const std::string_view (&texts)[count]) {
    send_page_message(kind, {}, texts);
  }

  // The statement in progress; none between statements.
  std::string_view statement_;
};

}  // namespace

ObserversOfThisBuild observers_of_this_build() {
  static PageObserver observer;
  return {&observer, &observer};
}

}  // namespace kokbul
