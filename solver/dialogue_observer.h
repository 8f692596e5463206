#pragma once

#include <cstdint>
#include <span>

namespace kokbul {

// The statements of the dialogue that read what the user types.
enum class DialogueStatement : std::uint8_t { degree, coefficients, closing_pause };

// Told what a run reads and what it finds, for a display beside the console
// (the web page's plot, its words about the run). The dialogue writes the
// same bytes with or without one.
class DialogueObserver {
 public:
  virtual ~DialogueObserver() = default;

  // A statement that reads begins: the degree, or the closing pause. The
  // coefficients' statement is told by reading_coefficient instead.
  virtual void reading(DialogueStatement statement) = 0;

  // The coefficients' statement waits for the one named `letter` next
  // ('A' for the highest power's).
  virtual void reading_coefficient(char letter) = 0;

  // Each value as its target holds it once read: the value typed, or the
  // one it kept for a null value or after a slash.
  virtual void degree_read(std::int32_t degree) = 0;
  virtual void coefficient_read(char letter, float value) = 0;

  // The statement has every value it needs; values beyond them, if there
  // were any, are about to be thrown away unread.
  virtual void statement_ended(bool values_left_unread) = 0;

  // The equation's coefficients as the run stored them, the highest power's
  // first: two for degree 1, three for degree 2, four for degree 3.
  virtual void equation_read(std::span<const float> coefficients) = 0;

  // The real roots the run has just written, in the order written; none
  // when it wrote that the equation has no real root.
  virtual void roots_written(std::span<const float> roots) = 0;
};

}  // namespace kokbul
