// The whole command: the command line, the data, the picture, the exit status.
#pragma once

namespace lumaplot::cli {

// 0 done, 1 a file or value that cannot be used, 2 a wrong command line.
int Run(int argc, char** argv);

}  // namespace lumaplot::cli
