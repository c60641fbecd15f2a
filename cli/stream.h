// lumaplot --stream: standard input drawn as it arrives.
#pragma once

#include "cli/options.h"

namespace lumaplot::cli {

// Returns the exit status; throws UserError.
int RunStream(const Options& o);

}  // namespace lumaplot::cli
