#include "lumaplot/screen/image_files.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/replace_file.h"
#include "lumaplot/screen/disk_files.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"
#include "lumaplot/screen/work_block.h"

namespace lumaplot {
namespace {

struct StripGeometry {
  int Rows;            // R = (GetMaxY + 1) div 10
  std::uint16_t Size;  // ImageSize of one strip, S
};

StripGeometry Strips() {
  const int rows = (GetMaxY() + 1) / ImageStrips;
  const std::uint32_t size = ImageSize(0, 0, GetMaxX(), rows - 1);
  // A tenth of the largest screen and its packed form stay within a 16-bit block.
  assert(PackedCapacity(size) <= 0xFFFF);
  return {rows, static_cast<std::uint16_t>(size)};
}

void PutLittle16(Byte* p, std::uint16_t v) {
  p[0] = static_cast<Byte>(v & 0xFF);
  p[1] = static_cast<Byte>(v >> 8);
}
std::uint16_t GetLittle16(const Byte* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void Encode(const ImageFileHeader& h, Byte* raw) {
  raw[0] = h.TagLength;
  std::memcpy(raw + 1, h.Tag, sizeof h.Tag);
  PutLittle16(raw + 6, static_cast<std::uint16_t>(h.Driver));
  PutLittle16(raw + 8, static_cast<std::uint16_t>(h.Mode));
  for (int k = 1; k <= ImageStrips; ++k) PutLittle16(raw + 10 + 2 * (k - 1), h.Counts[k]);
}

ImageFileHeader Decode(const Byte* raw) {
  ImageFileHeader h;
  h.TagLength = raw[0];
  std::memcpy(h.Tag, raw + 1, sizeof h.Tag);
  h.Driver = static_cast<std::int16_t>(GetLittle16(raw + 6));
  h.Mode = static_cast<std::int16_t>(GetLittle16(raw + 8));
  for (int k = 1; k <= ImageStrips; ++k) h.Counts[k] = GetLittle16(raw + 10 + 2 * (k - 1));
  return h;
}

// An image block starts with its width and height (platform/graph.h); a strip
// of the right size but another shape is a damaged file too.
bool HasStripShape(const Byte* block, int rows) {
  return GetLittle16(block) == GetMaxX() + 1 && GetLittle16(block + 2) == rows;
}

// Unpacks a packed strip into image, keeping the packed block as it was (the
// unpacker leaves its marker in the last byte), so that it can be unpacked again.
bool UnpackStrip(WorkBlock& packed, WorkBlock& image, int rows) {
  Byte* src = packed.Bytes();
  const Byte last = src[packed.Size() - 1];
  std::size_t length = 0;
  const bool ok = UnpackRuns(src, image.Bytes(), packed.Size(), image.Size(), length);
  src[packed.Size() - 1] = last;
  return ok && length == image.Size() && HasStripShape(image.Bytes(), rows);
}

bool Refuse(std::uint16_t code) {
  NewError(false, "LoadScreen", "", code);
  return false;
}

// Reads, checks and puts the image; false once a refusal has been reported.
bool LoadImageFile(const std::string& name) {
  InputFile file(name);
  if (!file.IsOpen()) return ReportFileError("LoadScreen", "read", name, file.Error());
  if (StatusLineOn) StatusMessage(2, "Loading from " + name, MessageAttr);

  // A read that fails for a reason of the system says so; a file that merely
  // ends too soon is a damaged file.
  auto refuseShort = [&] {
    if (!file.Error().empty()) return ReportFileError("LoadScreen", "read", name, file.Error());
    return Refuse(ErrInvalidFile);
  };

  Byte raw[ImageFileHeaderSize];
  if (!file.ReadExactly(raw, sizeof raw)) return refuseShort();
  ImageHeader = Decode(raw);
  if (!ImageHeader.HasImageTag()) return Refuse(ErrInvalidFile);
  if (ImageHeader.Mode != GraphMode || ImageHeader.Driver != GraphDriver) {
    return Refuse(ErrInvalidDisplayMode);
  }

  FullViewPort();
  const StripGeometry strips = Strips();
  // Every count is checked and every strip read and unpacked before the first
  // one goes on the screen, so a refused file changes nothing.
  std::unique_ptr<WorkBlock> packed[ImageStrips];
  for (int k = 1; k <= ImageStrips; ++k) {
    const std::uint16_t count = ImageHeader.Counts[k];
    if (count < 2 || count > PackedCapacity(strips.Size)) return Refuse(ErrInvalidFile);
    packed[k - 1] = std::make_unique<WorkBlock>(count);
    if (!file.ReadExactly(packed[k - 1]->Data(), count)) return refuseShort();
  }
  // What follows the last counted strip (an end-of-file mark 1Ah, a copy
  // program's padding) is not the picture's: older files can carry it.

  WorkBlock image(strips.Size);
  for (auto& strip : packed) {
    if (!UnpackStrip(*strip, image, strips.Rows)) return Refuse(ErrInvalidFile);
  }
  for (int k = 1; k <= ImageStrips; ++k) {
    UnpackStrip(*packed[k - 1], image, strips.Rows);
    PutImage(0, (k - 1) * strips.Rows, image.Data(), CopyPut);
  }
  return true;
}

}  // namespace

bool ImageFileHeader::HasImageTag() const { return IsCountedTag(TagLength, Tag, ImageTag); }

bool SaveScreen(const std::string& fileName) {
  const std::string name = Cut(fileName);
  if (StatusLineOn) StatusMessage(2, "Saving to " + name, MessageAttr);
  FullViewPort();
  const StripGeometry strips = Strips();

  // The header first, its counts filled in once the strips are packed.
  std::vector<Byte> bytes(ImageFileHeaderSize);
  WorkBlock image(strips.Size);
  WorkBlock packed(static_cast<std::uint16_t>(PackedCapacity(strips.Size)));
  ImageFileHeader header;
  for (int k = 1; k <= ImageStrips; ++k) {
    GetImage(0, (k - 1) * strips.Rows, GetMaxX(), k * strips.Rows - 1, image.Data());
    PackRuns(packed.Bytes(), image.Bytes(), strips.Size, header.Counts[k]);
    bytes.insert(bytes.end(), packed.Bytes(), packed.Bytes() + header.Counts[k]);
  }
  header.TagLength = sizeof header.Tag;
  std::memcpy(header.Tag, ImageTag, sizeof header.Tag);
  header.Driver = static_cast<std::int16_t>(GraphDriver);
  header.Mode = static_cast<std::int16_t>(GraphMode);
  Encode(header, bytes.data());
  ImageHeader = header;
  std::string reason;
  if (!ReplaceFile(name, bytes.data(), bytes.size(), Durability::Synced, &reason)) {
    return ReportFileError("SaveScreen", "write", name, reason);
  }
  return true;
}

void LoadScreen() {
  Redrawable = true;
  const std::string name = Cut(ScreenFileName);
  if (!FileExists(name)) {
    NewError(true, "LoadScreen", name, ErrFileNotFound);
    return;
  }
  LoadImageFile(name);
}

}  // namespace lumaplot
