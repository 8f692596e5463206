#pragma once

#include <span>

namespace kokbul {

// Told what a run read and what it found, for a display beside the console
// (a plot of the roots, say). The dialogue writes the same bytes with or
// without one.
class DialogueObserver {
 public:
  virtual ~DialogueObserver() = default;

  // The equation's coefficients as the run stored them, the highest power's
  // first: two for degree 1, three for degree 2, four for degree 3.
  virtual void equation_read(std::span<const float> coefficients) = 0;

  // The real roots the run has just written, in the order written; none
  // when it wrote that the equation has no real root.
  virtual void roots_written(std::span<const float> roots) = 0;
};

}  // namespace kokbul
