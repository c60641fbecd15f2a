// lumaplot: plots columns of numbers from a file or standard input, in a
// window with the plot menu or straight to a picture file.
#include "cli/run.h"

int main(int argc, char** argv) { return lumaplot::cli::Run(argc, argv); }
