// A file of the conversions that includes a header of the console, a layer
// above it: this must not build.
#include "console_io/console_unit.h"
