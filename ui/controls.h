#pragma once
// The control kinds of Talvero's window, on top of Qt's widgets, so that
// they behave as the program relies on rather than as Qt happens to; one
// header each, all of them here for code that deals with every kind.
//
// Common to all: setting a text, an index or a checked state from code
// emits none of the signals that the window's handlers listen to; those
// fire only for what the user does.

#include "field.h"
#include "frame.h"
#include "pushbutton.h"
#include "radiobutton.h"
#include "resultbox.h"
#include "selector.h"
