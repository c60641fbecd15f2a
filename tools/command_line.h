// What the converters share: the command line, reading the input file, and
// their messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lumaplot/platform/png_writer.h"

namespace lumaplot::tools {

// "prog INPUT [OUTPUT]"; OUTPUT defaults to INPUT with its extension replaced
// by .png. --help prints the usage. False (usage on standard error) on a wrong
// command line or when the output would be the input itself.
bool ParseInputOutput(const char* program, int argc, char** argv, const char* usage,
                      std::string& input, std::string& output);

// Reads path into bytes, at most maxBytes of them. False with the reason (a
// directory, a missing or unreadable file, one too large for its kind).
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& why);

// Writes "program: file: why" to standard error; returns the exit status 1.
int Complain(const char* program, const std::string& file, const std::string& why);

// Turns a file into a picture: the bytes of the input, at most maxBytes; false
// with the reason why it is refused, else the picture and a few words about it
// for the closing line.
using Conversion = std::function<bool(const std::vector<std::uint8_t>& file, RgbImage& picture,
                                      std::string& about, std::string& why)>;

// The whole converter program: command line, reading, converting, writing the
// PNG, "program: INPUT (about) -> OUTPUT" on success. Returns the exit status:
// 0, 1 for a file that cannot be read, converted or written, 2 for a wrong
// command line.
int RunConverter(const char* program, const char* usage, std::size_t maxBytes, int argc,
                 char** argv, const Conversion& convert);

}  // namespace lumaplot::tools
