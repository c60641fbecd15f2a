// Files of the screen services on disk: a writer that never destroys the file
// it replaces when a write fails, and a reader that tells why a file cannot be
// read. Both report the operating system's reason as text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace lumaplot {

// Writes `name` through a temporary file in the same directory, renamed over
// `name` only by a Commit that found every byte written; otherwise `name` keeps
// what it held. A name that is a device or a pipe is written in place. The
// first failure stops every later write.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& name);
  ~ReplacingFile();  // removes the temporary file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Write(const void* data, std::size_t n);
  // Writes at a byte offset from the start (a header filled in last).
  bool WriteAt(long offset, const void* data, std::size_t n);
  // Makes the bytes durable and puts the file in place under its name.
  bool Commit();

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }  // e.g. "Permission denied"

 private:
  void Fail(int errorNumber);

  std::string name_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
  bool inPlace_ = false;  // an existing device or pipe: no temporary, no rename
  std::string error_;
};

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
  // True when no byte is left.
  bool AtEnd();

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
