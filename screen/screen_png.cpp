/*
 * Rejects an empty file name with a reason, then hands path and error to the palette PNG writer.
 */
#include "lumaplot/screen/screen_png.h"

#include "lumaplot/platform/palette_png.h"

namespace lumaplot {

bool SaveScreenPng(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error != nullptr) *error = "no file name given for the PNG picture";
    return false;
  }
  return WriteScreenPng(path, error);
}

}  // namespace lumaplot
