// The picture formats of headless snapshots (LUMAPLOT_SNAPSHOTS_FORMAT) and
// the writers of those that live above the platform. The SVG and PDF writers
// are screen services (screen/screen_svg.h, screen_pdf.h); the platform may
// not include them, so the screen services hand them over through these hooks
// when the plot engine starts graphics mode (InstallPictureWriters). PNG
// snapshots need no hook.
#pragma once

#include <string>

namespace lumaplot {

// Writes the current screen to path; false with a reason.
using PictureWriter = bool (*)(const std::string& path, std::string* error);

inline PictureWriter SvgSnapshotWriter = nullptr;  // set by InstallPictureWriters
inline PictureWriter PdfSnapshotWriter = nullptr;

}  // namespace lumaplot
