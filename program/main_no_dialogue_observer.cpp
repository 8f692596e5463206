/*
 * Leaves the run unwatched except by the console.
 */
#include "program/main_dialogue_observer.h"

namespace kokbul {

// RunTime checks the reports pointer for null before using it.
ObserversOfThisBuild observers_of_this_build() { return {nullptr, nullptr}; }

}  // namespace kokbul
