#pragma once
// What an event handler that can fail hands back: done, or the failure
// whose message the user is to read (Error, result.h). The window shows
// the failure in the error box (runHandler, errorbox.h).

#include "result.h"

namespace talvero {

struct Done {};
using Outcome = Result<Done>;

}  // namespace talvero
