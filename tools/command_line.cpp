/*
 * Carries a converter from its arguments to its exit status. RunConverter gets both paths from
 * ParseInputOutput, loads the input through ReadFileBytes, passes the bytes to the caller's
 * conversion and writes the picture last. A stage runs only when the one before it succeeded, so a
 * refused input leaves an existing output file untouched. The failing stage fills one shared
 * reason string, which Complain prints.
 */
#include "command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace lumaplot::tools {

bool ParseInputOutput(const char* program, int argc, char** argv, const char* usage,
                      std::string& input, std::string& output) {
  // Help leaves the process here with status 0, because returning false would make RunConverter
  // report 2.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("usage: %s %s\n", program, usage);
    std::exit(0);
  }
  if (argc < 2 || argc > 3 || argv[1][0] == '\0' || (argc == 3 && argv[2][0] == '\0')) {
    std::fprintf(stderr, "usage: %s %s\n", program, usage);
    return false;
  }
  input = argv[1];
  output = argc == 3 ? argv[2] : std::filesystem::path(input).replace_extension(".png").string();
  std::error_code ec;
  // Equal strings are caught even when no such file exists; equivalent also catches links and
  // spellings such as ./a.png for a.png. With ec it returns false instead of throwing when the
  // output does not exist yet.
  if (output == input || std::filesystem::equivalent(input, output, ec)) {
    std::fprintf(stderr, "%s: %s: the picture would overwrite the file it is made from\n", program,
                 output.c_str());
    return false;
  }
  return true;
}

namespace {

bool Fail(std::string& why, const std::string& text) {
  why = text;
  return false;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Fail(why, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Fail(why, "is a directory");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return Fail(why, std::strerror(errno));
  bytes.clear();
  std::uint8_t buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Checked before appending, so bytes never outgrows maxBytes; a file of exactly maxBytes
    // passes.
    if (bytes.size() + got > maxBytes) {
      std::fclose(f);
      return Fail(why, "is larger than " + std::to_string(maxBytes) +
                           " bytes, too large for this kind of file");
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(f) != 0;
  // Saved now because fclose may change errno.
  const int err = errno;
  std::fclose(f);
  if (failed) return Fail(why, std::strerror(err));
  return true;
}

int Complain(const char* program, const std::string& file, const std::string& why) {
  std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), why.c_str());
  return 1;
}

int RunConverter(const char* program, const char* usage, std::size_t maxBytes, int argc,
                 char** argv, const Conversion& convert) {
  std::string input;
  std::string output;
  if (!ParseInputOutput(program, argc, argv, usage, input, output)) return 2;
  std::vector<std::uint8_t> bytes;
  RgbImage picture;
  std::string about;
  std::string why;
  if (!ReadFileBytes(input, maxBytes, bytes, why)) return Complain(program, input, why);
  if (!convert(bytes, picture, about, why)) return Complain(program, input, why);
  if (!WritePng(output, picture, &why)) return Complain(program, output, why);
  std::printf("%s: %s (%s) -> %s\n", program, input.c_str(), about.c_str(), output.c_str());
  return 0;
}

}  // namespace lumaplot::tools
