#pragma once

#include "solver/dialogue_observer.h"

namespace kokbul {

// Who watches the dialogue besides the console: the web page's plot in the
// page's build, nobody (a null pointer) in every other. Each program links
// exactly one definition.
DialogueObserver* dialogue_observer_of_this_build();

}  // namespace kokbul
