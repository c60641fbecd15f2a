/*
 * Turns the text of each setting into a checked value of its own type. The readers all fetch their
 * text through SettingText, which looks in the override map before the environment; most then
 * treat an empty text as unset, and those with a fixed vocabulary or range test it. A value that
 * fails goes to BadSetting, which does not return, so a caller gets a usable value or none at all.
 * Results are not kept: each call reads again, so an override must be made before the read it is
 * meant to change.
 */
#include "lumaplot/platform/environment.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/program.h"

namespace lumaplot {
namespace {

// Built on first use, so an override made during another file's static initialisation still finds
// a live map.
std::map<std::string, std::string>& Overrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

std::optional<std::string> Get(const char* name) { return SettingText(name); }

std::string GetOrEmpty(const char* name) { return Get(name).value_or(std::string()); }

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The whole text as a number, or nullopt (no partial reads: "2x" is refused).
std::optional<double> ParseNumber(const std::string& text) {
  // Needed because strtod on an empty text stops at its start, which is also its end, and would
  // pass below as 0.
  if (text.empty()) return std::nullopt;
  // strtod leaves errno alone on success, so an old error would refuse a good number.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // For "2x" the end pointer stops at the x, short of the text's end. "inf" and "nan" parse
  // without an error, hence the isfinite test.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

void OverrideSetting(const std::string& name, const std::string& value) {
  Overrides()[name] = value;
}

std::optional<std::string> SettingText(const std::string& name) {
  // An override with an empty value still hides the environment's. find is used because [] would
  // insert an empty override.
  if (const auto it = Overrides().find(name); it != Overrides().end()) return it->second;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void BadSetting(const std::string& setting, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", setting.c_str(), problem.c_str());
  EndProgram(BadSettingStatus);
}

std::string AdapterSetting() {
  const std::string value = Lower(GetOrEmpty("LUMAPLOT_ADAPTER"));
  const std::span<const AdapterInfo> adapters = AdapterTable();
  // The table's first row is the default, so reordering the table changes it.
  if (value.empty()) return adapters.front().Name;
  if (FindAdapter(value) != nullptr) return value;
  std::string names;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    // Four names a, b, c, d come out as "a, b, c or d".
    names += i == 0 ? "" : i + 1 == adapters.size() ? " or " : ", ";
    names += adapters[i].Name;
  }
  BadSetting("LUMAPLOT_ADAPTER", "unknown adapter " + Quoted(value) + " (use " + names + ")");
}

DisplayChoice DisplaySetting() {
  const std::string value = Lower(GetOrEmpty("LUMAPLOT_DISPLAY"));
  if (value.empty() || value == "auto") return DisplayChoice::Auto;
  if (value == "window") return DisplayChoice::Window;
  if (value == "headless") return DisplayChoice::Headless;
  BadSetting("LUMAPLOT_DISPLAY",
             "unknown display " + Quoted(value) + " (use auto, window or headless)");
}

std::optional<double> ScaleSetting() {
  const std::string value = GetOrEmpty("LUMAPLOT_SCALE");
  if (value.empty()) return std::nullopt;
  const std::optional<double> v = ParseNumber(value);
  // Both limits are accepted. The message spells them out, so it must change along with MinScale
  // and MaxScale.
  if (!v || *v < MinScale || *v > MaxScale) {
    BadSetting("LUMAPLOT_SCALE", "bad scale " + Quoted(value) +
                                     " (a number from 0.25 to 16, or empty to fit the screen)");
  }
  return v;
}

double PaceSetting() {
  const std::string value = GetOrEmpty("LUMAPLOT_PACE");
  if (value.empty()) return DefaultPace;
  const std::optional<double> v = ParseNumber(value);
  if (!v || *v < 0 || *v > MaxPace) {
    BadSetting("LUMAPLOT_PACE", "bad pace " + Quoted(value) +
                                    " (keyboard polls per second, 0 to 1000000; 0 for unpaced)");
  }
  return *v;
}

std::string SnapshotsSetting() { return GetOrEmpty("LUMAPLOT_SNAPSHOTS"); }

SnapshotFormats SnapshotFormatsSetting() {
  const std::string value = Lower(GetOrEmpty("LUMAPLOT_SNAPSHOTS_FORMAT"));
  SnapshotFormats formats;
  std::string word;
  bool any = false;
  const auto take = [&]() {
    if (word.empty()) return;
    // The first word clears the defaults, so "svg" means SVG alone; a value of separators only
    // leaves them standing.
    if (!any) formats = SnapshotFormats{false, false, false};
    any = true;
    if (word == "png") {
      formats.Png = true;
    } else if (word == "svg") {
      formats.Svg = true;
    } else if (word == "pdf") {
      formats.Pdf = true;
    } else {
      BadSetting("LUMAPLOT_SNAPSHOTS_FORMAT", "unknown picture format " + Quoted(word) +
                                                  " (use png, svg or pdf, or several: png,svg)");
    }
    word.clear();
  };
  for (const char c : value) {
    if (c == ',' || c == '|' || c == ' ' || c == '\t') {
      take();
    } else {
      word += c;
    }
  }
  // The last word has no separator after it: without this call "png,svg" would give PNG only.
  take();
  return formats;
}

std::optional<std::string> KeysSetting() { return Get("LUMAPLOT_KEYS"); }

std::optional<std::string> KeysFileSetting() {
  std::optional<std::string> value = Get("LUMAPLOT_KEYS_FILE");
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::string PrinterSetting() {
  const std::string value = GetOrEmpty("LUMAPLOT_PRINTER");
  return value.empty() ? std::string(DefaultPrinterFile) : value;
}

std::optional<std::uint32_t> SeedSetting() {
  const std::string value = GetOrEmpty("LUMAPLOT_SEED");
  if (value.empty()) return std::nullopt;
  bool digits = true;
  // strtoull would accept a sign or leading spaces and wrap "-1" to a huge value, so only digits
  // reach it.
  for (char c : value) digits = digits && c >= '0' && c <= '9';
  errno = 0;
  const unsigned long long v = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
  // errno catches values beyond 64 bits, the comparison those from 4294967296 up, so the cast
  // below loses nothing.
  if (!digits || errno != 0 || v > 0xFFFFFFFFull) {
    BadSetting("LUMAPLOT_SEED", "bad seed " + Quoted(value) + " (a whole number 0..4294967295)");
  }
  return static_cast<std::uint32_t>(v);
}

std::string DriverPathSetting() { return GetOrEmpty("LUMAPLOT_DRIVER_PATH"); }

}  // namespace lumaplot
