// Files of the screen services on disk: a writer that never destroys the file
// it replaces when a write fails, and a reader that tells why a file cannot be
// read. Both report the operating system's reason as text.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace lumaplot {

// Writes `name` so that the file it replaces is never destroyed by a write that
// fails: through a temporary file beside it, put in place under the name only
// by a Commit that found every byte written; otherwise `name` keeps what it
// held. Where the file system has them the temporary file has no name until it
// is complete (O_TMPFILE), so a save killed part way leaves nothing behind.
//   - A symbolic link is saved through: its target gets the new content (the
//     temporary file beside the target) and the link stays.
//   - A name that is a device or a pipe is written in place.
//   - An existing file whose directory may not be written (no temporary file
//     can be made beside it) is written in place; a failure is still reported,
//     but the old content may then be partly overwritten.
// The first failure stops every later write.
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
  enum class Way {
    Unnamed,  // an O_TMPFILE file, linked into place by Commit
    Named,    // a hidden temporary file, renamed over the target by Commit
    InPlace,  // the existing file itself, cut to what was written by Commit
    Device,   // a device or a pipe: written as it is
  };

  void Fail(int errorNumber);
  bool OpenTemporary(mode_t mode);
  bool LinkIntoPlace();

  std::string target_;     // the name, or the file its symbolic links lead to
  std::string temporary_;  // Named: the temporary file's name
  int fd_ = -1;
  Way way_ = Way::Named;
  long end_ = 0;  // one past the last byte written
  bool committed_ = false;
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
