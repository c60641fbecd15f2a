#include "cli/stream.h"

namespace lumaplot::cli {

int RunStream(const Options&) { throw UserError("--stream is not built yet"); }

}  // namespace lumaplot::cli
