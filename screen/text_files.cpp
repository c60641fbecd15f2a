#include "lumaplot/screen/text_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lumaplot/platform/replace_file.h"
#include "lumaplot/screen/disk_files.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"
#include "lumaplot/screen/utils.h"
#include "lumaplot/screen/work_block.h"

namespace lumaplot {
namespace {

constexpr std::size_t RecordBytes = sizeof(TextRecord);  // 81
constexpr Byte FillerByte = TabChar;
constexpr int FieldLength = 20;  // the file-name field of the re-prompt

bool Refuse() {
  NewError(false, "LoadText", "", ErrInvalidFile);
  return false;
}

// Every whole record of an unpacked block is a line: at most 80 characters.
bool RecordsAreLines(const Byte* block, std::size_t records) {
  // Records beyond this display's lines are checked too, so one bad length byte among them refuses
  // the file.
  for (std::size_t r = 0; r < records; ++r) {
    if (block[r * RecordBytes] > TextLineBytes) return false;
  }
  return true;
}

}  // namespace

bool TextFileHeader::HasTextTag() const { return IsCountedTag(TagLength, Tag, TextTag); }

bool SaveText(const std::string& fileName) {
  const std::string name = Cut(fileName);
  if (TextBuffer == nullptr) return false;  // no graphics mode, no text
  for (int r = 1; r < TextLines; ++r) {
    TextRecord& line = TextBuffer[r];
    // Assign and EraseText leave old characters behind the new length; without this fill they
    // would go into the file. Capping the length at 80 keeps the start of the fill from passing
    // its end.
    std::fill(line.Chars + std::min<int>(line.Length, TextLineBytes), line.Chars + TextLineBytes,
              TabChar);
  }

  const auto blockSize = static_cast<std::uint16_t>(TextLineBytes * TextLines);
  WorkBlock block(blockSize);
  // The records of lines 1 .. as far as they fit, then filler.
  const std::size_t recordBytes =
      std::min<std::size_t>(blockSize, (static_cast<std::size_t>(TextLines) - 1) * RecordBytes);
  std::memcpy(block.Bytes(), &TextBuffer[1], recordBytes);
  std::memset(block.Bytes() + recordBytes, FillerByte, blockSize - recordBytes);
  WorkBlock packed(static_cast<std::uint16_t>(PackedCapacity(blockSize)));
  TextFileHeader header;
  PackRuns(packed.Bytes(), block.Bytes(), blockSize, header.PackedTextLength);
  header.TagLength = sizeof header.Tag;
  std::memcpy(header.Tag, TextTag, sizeof header.Tag);
  TextHeader = header;

  // Built field by field because the struct may have padding before its 16-bit member, while the
  // file header is exactly 7 bytes. A packed length of 300 is stored as 44, then 1.
  std::vector<Byte> bytes(TextFileHeaderSize + header.PackedTextLength);
  bytes[0] = header.TagLength;
  std::memcpy(&bytes[1], header.Tag, sizeof header.Tag);
  bytes[5] = static_cast<Byte>(header.PackedTextLength & 0xFF);
  bytes[6] = static_cast<Byte>(header.PackedTextLength >> 8);
  std::memcpy(&bytes[TextFileHeaderSize], packed.Bytes(), header.PackedTextLength);
  std::string reason;
  if (!ReplaceFile(name, bytes.data(), bytes.size(), Durability::Synced, &reason)) {
    return ReportFileError("SaveText", "write", name, reason);
  }
  return true;
}

bool LoadText(const std::string& fileName) {
  std::string name = Cut(fileName);
  if (TextBuffer == nullptr) return false;
  while (!FileExists(name)) {
    NewError(false, "LoadText", name, ErrFileNotFound);
    AskLine(" ESC - cancel      FileName to load :", name, MenuAttr, HiliteAttr, FieldLength,
            InputCancelled);
    if (InputCancelled) return false;
  }
  InputFile file(name);
  if (!file.IsOpen()) return ReportFileError("LoadText", "read", name, file.Error());
  // A failed read without an error text means the file ended early, which counts as damage; a real
  // read error is reported with its reason.
  auto refuseShort = [&] {
    if (!file.Error().empty()) return ReportFileError("LoadText", "read", name, file.Error());
    return Refuse();
  };

  Byte raw[TextFileHeaderSize];
  if (!file.ReadExactly(raw, sizeof raw)) return refuseShort();
  TextFileHeader header;
  header.TagLength = raw[0];
  std::memcpy(header.Tag, raw + 1, sizeof header.Tag);
  header.PackedTextLength = static_cast<std::uint16_t>(raw[5] | raw[6] << 8);
  TextHeader = header;
  if (!header.HasTextTag()) return Refuse();
  if (header.PackedTextLength < 2) return Refuse();

  WorkBlock packed(header.PackedTextLength);
  if (!file.ReadExactly(packed.Data(), header.PackedTextLength)) return refuseShort();
  // Bytes after the counted text (an end-of-file mark, padding) are ignored.

  // Everything is checked before the first line changes.
  constexpr auto capacity = static_cast<std::uint16_t>(TextLineBytes * MaxTextFileLines);
  WorkBlock block(capacity);
  std::size_t length = 0;
  if (!UnpackRuns(packed.Bytes(), block.Bytes(), header.PackedTextLength, capacity, length)) {
    return Refuse();
  }
  // A display of 25 lines saves 25 * 80 = 2000 bytes: 2000 / 81 gives 24 records, and the 56 bytes
  // left over are dropped. A block of 80 bytes holds no whole record and empties every line from 1
  // on.
  if (length == 0 || length % TextLineBytes != 0) return Refuse();
  const std::size_t records = length / RecordBytes;  // the filler or a cut record ends it
  if (!RecordsAreLines(block.Bytes(), records)) return Refuse();

  const std::size_t lines = static_cast<std::size_t>(TextLines) - 1;
  const std::size_t kept = std::min(records, lines);
  std::memcpy(&TextBuffer[1], block.Bytes(), kept * RecordBytes);
  for (std::size_t r = kept + 1; r <= lines; ++r) TextBuffer[r].Length = 0;
  ShowText();
  return true;
}

}  // namespace lumaplot
