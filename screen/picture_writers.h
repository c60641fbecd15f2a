// Hands the SVG and PDF writers to the platform's snapshot hooks
// (platform/snapshot_writers.h), so that LUMAPLOT_SNAPSHOTS_FORMAT=svg or pdf
// works. The plot engine calls it when it starts graphics mode; a host that
// opens the device itself and wants those snapshots calls it once.
#pragma once

namespace lumaplot {

void InstallPictureWriters();

}  // namespace lumaplot
