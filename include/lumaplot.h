// Lumaplot: scientific plotting routines on an emulated EGA screen.
// A host program includes this one header and links the library.
#pragma once

#include "platform/types.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/program.h"
