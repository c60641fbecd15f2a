/*
 * Points both snapshot hooks at forwarders that hand path and error pointer to the SVG or PDF
 * writer; calling it again changes nothing.
 */
#include "lumaplot/screen/picture_writers.h"

#include "lumaplot/platform/snapshot_writers.h"
#include "lumaplot/screen/screen_pdf.h"
#include "lumaplot/screen/screen_svg.h"

namespace lumaplot {

void InstallPictureWriters() {
  SvgSnapshotWriter = [](const std::string& path, std::string* error) {
    return SaveScreenSvg(path, error);
  };
  PdfSnapshotWriter = [](const std::string& path, std::string* error) {
    return SaveScreenPdf(path, error);
  };
}

}  // namespace lumaplot
