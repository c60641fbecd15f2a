// Writing a whole file so that a program that dies part way never leaves half
// of it: the pictures the library writes (snapshots, SaveScreenPng).
#pragma once

#include <cstddef>
#include <string>

namespace lumaplot {

// Makes path a file holding the size bytes at data; false with a reason in
// *error (when given) on failure.
//
// The bytes go to an unnamed file in the target's directory (O_TMPFILE), which
// is linked as the new name once complete, the least file-system work there
// is; over an existing file it is linked under a hidden temporary name and
// renamed over it, taking the old file's permission bits (rewriting in place
// with O_TRUNC costs as much, and a death part way would lose the old file).
// Where unnamed files are not supported a temporary sibling file serves. A
// symbolic link is written through: its target is replaced and the link
// stays. A device or pipe is written in place, and so is a file the user may
// write in a directory where nothing new can be made. Nothing is synced to
// disk: a picture is quicker to make again than the wait would be.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size,
                 std::string* error = nullptr);

}  // namespace lumaplot
