// lumaplot --stream: standard input drawn as it arrives.
//
// The picture grows point by point with the library's dynamic drawing (a
// function window over the picture of the points kept so far, DPlot fed one
// line per step). When a point leaves the axes they are ranged anew with a
// margin, and the kept points drawn again with Plot; --last N keeps a ring of
// the last N points. Esc pauses with the library's question; Y, or the end of
// the input, ends the stream with the picture of the kept points and the plot
// menu. Headless with -o, the same points and limits give FILE.png at the end
// and, with --every N, FILE-0001.png, ... every N lines.
#pragma once

#include <cstdint>
#include <string>

#include "cli/options.h"

namespace lumaplot::cli {

// "fig.png", 3 -> "fig-0003.png".
std::string NumberedName(const std::string& path, std::int64_t k);

// Returns the exit status; throws UserError.
int RunStream(const Options& o);

}  // namespace lumaplot::cli
