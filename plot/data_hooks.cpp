#include "lumaplot/plot/data_hooks.h"

#include "lumaplot/screen/errors.h"

namespace lumaplot {
namespace {

// Until a module that knows the data installs its adapters, every read is an
// error of the host's set-up: fatal, so the value after it is never returned.
void NotDefined(const char* hookName) { NewError(true, hookName, "", ErrFunctionNotDefined); }

}  // namespace

std::int32_t DefaultNColX(const void*) {
  NotDefined("NColX");
  return 0;
}
std::int32_t DefaultNColY(const void*) {
  NotDefined("NColY");
  return 0;
}
std::int32_t DefaultNRowX(const void*, std::int32_t) {
  NotDefined("NRowX");
  return 0;
}
std::int32_t DefaultNRowY(const void*, std::int32_t) {
  NotDefined("NRowY");
  return 0;
}
Real DefaultGetMX(const void*, std::int32_t, std::int32_t) {
  NotDefined("GetMX");
  return 0;
}
Real DefaultGetMY(const void*, std::int32_t, std::int32_t) {
  NotDefined("GetMY");
  return 0;
}

}  // namespace lumaplot
