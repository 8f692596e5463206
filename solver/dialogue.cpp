/*
 * Runs the equation solver's conversation from the banner to the end of the program: it reads a
 * degree, prompts for that degree's coefficients, computes the real roots and writes them. The
 * values live in one SolverState, which the reader fills and the solving functions then update in
 * place, so the order of reading, solving and writing matters. Output records and input statements
 * are bracketed by begin and end calls on one writer and one reader. An optional observer hears of
 * the progress, but no result depends on it.
 */
#include "solver/dialogue.h"

#include <initializer_list>
#include <string_view>

#include "console_io/list_reader.h"
#include "console_io/list_writer.h"
#include "solver/banner.h"
#include "solver/cubic.h"
#include "solver/pause_and_stop.h"
#include "solver/quadratic.h"
#include "solver/solver_state.h"

namespace kokbul {
namespace {

constexpr std::string_view degree_prompt = "Kacinci dereceden kok bulacaksiniz?";
constexpr std::string_view degree_prompt_exit = "(Programdan cikmak icin 0 degerini giriniz)";
constexpr std::string_view linear_prompt =
    "Ax+B=0 seklindeki denklemin A ve B degerlerini sirasiyla giriniz:";
constexpr std::string_view linear_result_label = "x degeri=";
constexpr std::string_view refusal = "Bu program 3.dereceden daha buyuk denklemleri cozemez!";
constexpr std::string_view pause_message = "Programi sonlandirmak icin enter a basiniz.";
constexpr std::string_view quadratic_prompt =
    "Ax^2+Bx+C=0 seklindeki denklemdeki A,B ve C degerlerini sirasiyle giriniz:";
constexpr std::string_view cubic_prompt =
    "Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle giriniz:";
constexpr std::string_view no_real_root = "reel kok yoktur!";
constexpr std::string_view roots_heading = "denklemin kokleri:";
constexpr std::string_view single_root_label = "Denklemin koku=";
constexpr std::string_view no_further_real_root = "Baska reel kok yoktur!";
constexpr std::string_view first_root_label = "x1=";
constexpr std::string_view root_separator = " ";
constexpr std::string_view second_root_label = "x2=";
// The cubic's labels carry their own leading blank, so its result line needs no root_separator
// between the roots.
constexpr std::string_view cubic_second_root_label = " x2=";
constexpr std::string_view cubic_third_root_label = " x3=";

class Dialogue {
 public:
  Dialogue(ConsoleUnit& console, RunTime& run_time, DialogueObserver* observer)
      : console_(console),
        run_time_(run_time),
        arithmetic_(run_time.arithmetic()),
        writer_(console.output()),
        reader_(console.input()),
        observer_(observer) {}

  [[noreturn]] void run() {
    for (std::string_view line : banner_records) record(line);
    record();
    record(degree_prompt);
    record(degree_prompt_exit);
    tell_reading(DialogueStatement::degree);
    reader_.begin_statement();
    reader_.read_integer(state_.degree);
    if (observer_ != nullptr) observer_->degree_read(state_.degree);
    end_read_statement();

    // Degree 0 leaves here without the closing pause.
    if (state_.degree == 0) stop_program(console_, run_time_);
    // A negative degree goes straight to the pause. Without this test -1 would reach the default
    // branch below and be refused as a degree that is too high.
    if (state_.degree < 0) {
      pause();
      run_time_.end_program(0);
    }
    switch (state_.degree) {
      case 1:
        solve_linear();
        break;
      case 2:
        solve_second_degree();
        break;
      case 3:
        solve_third_degree();
        break;
      default:
        // Only degrees of 4 and above get here, since zero and negative ones have already left.
        record(refusal);
        break;
    }
    record();
    pause();
    run_time_.end_program(0);
  }

 private:
  // One output statement of texts and reals, in the order of the line it
  // makes.
  template <typename... Items>
  void record(const Items&... items) {
    // The fold over the comma writes the items from left to right. Called with no items, it leaves
    // begin and end alone, which makes the blank records in run().
    writer_.begin_statement();
    (write_item(items), ...);
    writer_.end_statement();
  }
  void write_item(std::string_view text) { writer_.write_text(text); }
  void write_item(float value) { writer_.write_real(value); }

  // The coefficients, named A, B, C, D from the highest power's.
  void read_coefficients(std::initializer_list<float*> targets) {
    // One begin and one end enclose all the targets, so the coefficients form a single input
    // statement however many there are. The letter advances with the targets: A and B for degree
    // 1, A to D for degree 3.
    reader_.begin_statement();
    char letter = 'A';
    for (float* target : targets) {
      if (observer_ != nullptr) observer_->reading_coefficient(letter);
      reader_.read_real(*target);
      if (observer_ != nullptr) observer_->coefficient_read(letter, *target);
      ++letter;
    }
    end_read_statement();
  }

  void end_read_statement() {
    // This must come before end_statement, because the observer is to hear of surplus values while
    // they are still waiting to be discarded.
    if (observer_ != nullptr) observer_->statement_ended(reader_.values_left_unread());
    reader_.end_statement();
  }

  void pause() {
    // Told first, because pause_program does not come back until the user's line has been dealt
    // with.
    tell_reading(DialogueStatement::closing_pause);
    pause_program(console_, pause_message);
  }

  void tell_reading(DialogueStatement statement) {
    if (observer_ != nullptr) observer_->reading(statement);
  }

  void tell_equation(std::initializer_list<float> coefficients) {
    // The span points into the list's temporary array, which is gone after the call, so an
    // observer must copy whatever it wants to keep.
    if (observer_ != nullptr) observer_->equation_read({coefficients.begin(), coefficients.size()});
  }

  void tell_roots(std::initializer_list<float> roots) {
    if (observer_ != nullptr) observer_->roots_written({roots.begin(), roots.size()});
  }

  void solve_linear() {
    record(linear_prompt);
    read_coefficients({&state_.coef_a, &state_.coef_b});
    tell_equation({state_.coef_a, state_.coef_b});
    // Solves for x as -(B / A): A = 2 and B = 6 give the quotient 3 and the root -3. A zero A has
    // no branch here and is left to checked_quotient.
    state_.root1 =
        arithmetic_.store_single(-arithmetic_.checked_quotient(state_.coef_b, state_.coef_a));
    record(linear_result_label, state_.root1);
    tell_roots({state_.root1});
  }

  void solve_second_degree() {
    record(quadratic_prompt);
    read_coefficients({&state_.coef_a, &state_.coef_b, &state_.coef_c});
    tell_equation({state_.coef_a, state_.coef_b, state_.coef_c});
    solve_quadratic(arithmetic_, state_.coef_a, state_.coef_b, state_.coef_c, state_.root1,
                    state_.root2, state_.discriminant, quadratic_work_);
    // A negative discriminant means that solve_quadratic left root1 and root2 untouched, so they
    // must not be shown. A discriminant of zero takes the other branch and writes the same root
    // twice.
    if (state_.discriminant < 0.0F) {
      record(no_real_root);
      tell_roots({});
    } else {
      record(roots_heading);
      record(first_root_label, state_.root1, root_separator, second_root_label, state_.root2);
      tell_roots({state_.root1, state_.root2});
    }
  }

  void solve_third_degree() {
    record(cubic_prompt);
    read_coefficients({&state_.coef_a, &state_.coef_b, &state_.coef_c, &state_.coef_d});
    // Before the deflation below overwrites B and C.
    tell_equation({state_.coef_a, state_.coef_b, state_.coef_c, state_.coef_d});
    // Coefficients 1, -6, 11, -6 give root1 = 1 at the first Newton step. The deflation then turns
    // B into -5 and C into 6, and the quadratic yields root2 = 3 and root3 = 2.
    state_.root1 = find_cubic_root(arithmetic_, state_.coef_a, state_.coef_b, state_.coef_c,
                                   state_.coef_d, newton_work_);
    // Needs root1 already stored, and must precede solve_quadratic, which takes the new B and C.
    deflate_cubic(arithmetic_, state_);
    solve_quadratic(arithmetic_, state_.coef_a, state_.coef_b, state_.coef_c, state_.root2,
                    state_.root3, state_.discriminant, quadratic_work_);
    // Here the quadratic factor has no real roots, and root2 and root3 were never set; root1 is
    // the only one to show.
    if (state_.discriminant < 0.0F) {
      record(single_root_label, state_.root1);
      record(no_further_real_root);
      tell_roots({state_.root1});
    } else {
      record(roots_heading);
      record(first_root_label, state_.root1, cubic_second_root_label, state_.root2,
             cubic_third_root_label, state_.root3);
      tell_roots({state_.root1, state_.root2, state_.root3});
    }
  }

  ConsoleUnit& console_;
  RunTime& run_time_;
  const CheckedArithmetic& arithmetic_;
  ListWriter writer_;
  ListReader reader_;
  SolverState state_;
  QuadraticWork quadratic_work_;
  NewtonWork newton_work_;
  // Not owned and may be null, so each use tests it first.
  DialogueObserver* observer_;
};

}  // namespace

void run_dialogue(ConsoleUnit& console, RunTime& run_time, DialogueObserver* observer) {
  Dialogue dialogue(console, run_time, observer);
  dialogue.run();
}

}  // namespace kokbul
