// Files of the screen services on disk: a reader that tells why a file cannot
// be read, and the line that reports a file that cannot be read or written
// with the operating system's reason. (Files are written whole by
// ReplaceFile, platform/replace_file.h.)
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace lumaplot {

// A file opened for reading in blocks.
class InputFile {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Error() const { return error_; }  // why it could not be read

  // Reads exactly n bytes; false at the end of the file or on a read error
  // (Error() then tells which).
  bool ReadExactly(void* data, std::size_t n);

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
};

// The line shown when a file cannot be written or read: "* Error * SaveScreen
// * Cannot write Plot.scr: No space left on device" (verb "write" or "read").
std::string FileErrorLine(const std::string& procName, const std::string& verb,
                          const std::string& fileName, const std::string& reason);

// Shows that line as a non-fatal error (a caller's own text, code 101) and
// waits for a key. Returns false, for the caller's own return.
bool ReportFileError(const std::string& procName, const std::string& verb,
                     const std::string& fileName, const std::string& reason);

// A file's tag, stored as a counted string: its length byte and characters
// equal the tag's.
bool IsCountedTag(unsigned length, const char* chars, const char* tag);

}  // namespace lumaplot
