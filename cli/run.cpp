/*
 * Parses the options, then runs either the stream or the table-to-picture path, turning the errors
 * caught here into a message and exit status.
 */
#include "cli/run.h"

#include <cstdio>
#include <string>

#include "cli/options.h"
#include "cli/picture.h"
#include "cli/stream.h"

namespace lumaplot::cli {

int Run(int argc, char** argv) {
  Options o;
  try {
    o = ParseOptions(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "lumaplot: %s\n%s\nTry 'lumaplot --help' for the options.\n", e.what(),
                 UsageLine().c_str());
    return 2;
  } catch (const UserError& e) {
    std::fprintf(stderr, "lumaplot: %s\n", e.what());
    return 1;
  }
  if (o.Help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  try {
    // An unusable output name fails here, before any data is read.
    if (!o.Output.empty()) CheckOutputName(o.Output);
    if (o.Stream) return RunStream(o);
    Picture picture = PreparePicture(o);
    ApplySettings(o);
    return ShowPicture(o, picture);
  } catch (const UserError& e) {
    // Pushes out buffered standard output first, so the message follows it.
    std::fflush(stdout);
    std::fprintf(stderr, "lumaplot: %s\n", e.what());
    return 1;
  }
}

}  // namespace lumaplot::cli
