#include "program/main_dialogue_observer.h"

namespace kokbul {

DialogueObserver* dialogue_observer_of_this_build() { return nullptr; }

}  // namespace kokbul
