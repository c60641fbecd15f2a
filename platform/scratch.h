// Memory kept from one picture to the next and never cleared: every byte is
// written before it is read, so neither a first touch of all of it nor a fill
// with zeros is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumaplot {

class Scratch {
 public:
  // At least n bytes; what they held before is not kept when they grow.
  std::uint8_t* Get(std::size_t n) {
    if (n > size_) {
      data_.reset(new std::uint8_t[n]);
      size_ = n;
    }
    return data_.get();
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};

}  // namespace lumaplot
