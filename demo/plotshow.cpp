// plotshow: the demonstration program of Lumaplot. It takes no arguments and
// always ends with status 0, also after a fatal error.
#include <filesystem>
#include <system_error>

#include "demo/tour.h"

namespace {

// The share directory installed beside the program: <bin>/<relative path>.
std::string InstalledShareDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (program.parent_path() / LUMAPLOT_DEMO_SHARE_FROM_BIN).lexically_normal().string();
}

}  // namespace

int main() {
  lumaplot::StartDemo(InstalledShareDirectory());
  lumaplot::RunTour();
}
