// Writing a whole file so that a failure or a death part way never leaves
// half of it: every file the library writes whole goes through here (the plot
// menu's screen image and text files, the snapshots, SaveScreenPng and the
// vector pictures, the tools' pictures).
#pragma once

#include <cstddef>
#include <string>

namespace lumaplot {

// Whether the bytes are on the disk before the file takes its name.
enum class Durability {
  Cached,  // left to the system: a picture a program makes again, written often
  Synced,  // fsync, then the directory's: what a user saved by hand survives a power cut
};

// Makes path a file holding the size bytes at data; false with the system's
// reason in *reason (when given), e.g. "Permission denied", and path then
// holds what it held (but see the last case below).
//   - The bytes go to an unnamed file in the target's directory (O_TMPFILE),
//     which is linked as the new name once complete; over an existing file it
//     is linked under a hidden name and swapped with it (Cached: the old file
//     is then removed) or renamed over it (Synced, or where names cannot be
//     swapped), taking the old file's permission bits. Where unnamed files are not supported a
//     hidden file made beside it serves, removed again if the write fails.
//   - A symbolic link is written through: its target is replaced and the
//     link stays. A link that another user put in a sticky directory open to
//     all (/tmp) is not followed, as the kernel's own rule has it.
//   - An existing file the user may not write is refused (a rename would get
//     round its rights); a directory is refused.
//   - A device or a pipe is written in place, opened without waiting: a pipe
//     that nobody reads is refused at once ("No such device or address").
//   - An existing file the user may write where no file can be made or
//     renamed beside it (a directory the user may not write, a sticky one) is
//     written in place and cut to the new size; a failure is still reported,
//     but the old content may then be partly overwritten.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size, Durability durability,
                 std::string* reason = nullptr);

// A picture: Cached, and a failure told as "cannot write <path>: <reason>".
bool WritePictureFile(const std::string& path, const void* data, std::size_t size,
                      std::string* error = nullptr);

}  // namespace lumaplot
