// What the fuzz targets share: a headless screen whose waits are answered at
// once, scratch files for the readers that take a file name, and a way to see
// "the program ends" as an exception rather than as the end of the fuzzer.
//
// Ending. Every target is linked with --wrap of lumaplot::EndProgram (see
// fuzz/CMakeLists.txt): the wrapper throws ProgramEnded, so a fatal error of
// the library, which is its answer to bad input, returns to the
// target as a value. The library itself is not changed; outside the fuzzers
// EndProgram still ends the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lumaplot::fuzz {

struct ProgramEnded {
  int Status;
};

// LUMAPLOT_DISPLAY=headless on LUMAPLOT_ADAPTER (ega unless set), every wait
// answered with Enter, standard output (the text screen) thrown away.
void StartHeadless();

// A file of this process in the temporary directory, named after `what`.
std::string ScratchPath(const std::string& what);
void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size);

// Stops the fuzzer with a finding: the message, then abort.
[[noreturn]] void Finding(const std::string& message);

// Reads values off the front of the input, zero when it runs out.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  T Take() {
    T value{};
    std::size_t n = sizeof value < size_ ? sizeof value : size_;
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(data_), size_);
    size_ = 0;
    return s;
  }
  std::size_t Left() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace lumaplot::fuzz
