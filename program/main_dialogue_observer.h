#pragma once

#include "runtime/report_observer.h"
#include "solver/dialogue_observer.h"

namespace kokbul {

// Who watches the run besides the console: the web page in the page's
// build, nobody (null pointers) in every other. Each program links exactly
// one definition.
struct ObserversOfThisBuild {
  DialogueObserver* dialogue;
  ReportObserver* reports;
};
ObserversOfThisBuild observers_of_this_build();

}  // namespace kokbul
