// The run-time settings of the emulated platform, read from the environment in
// this one place so that every setting, its default and its meaning can be
// listed together (the README repeats this table):
//
//   LUMAPLOT_ADAPTER      ega | vga | cga | hercules           default ega
//   LUMAPLOT_DISPLAY      auto | window | headless             default auto
//                         (auto: a window when one can be opened, else headless)
//   LUMAPLOT_SCALE        window pixels per adapter pixel (width), 0.25..16;
//                         empty: fitted to the screen          default fitted
//   LUMAPLOT_PACE         keyboard polls per second in a window, 0..1000000,
//                         0 = unpaced                          default 600
//   LUMAPLOT_SNAPSHOTS    directory for 0001.png, 0002.png, ... written at each
//                         wait for a key                        default none
//   LUMAPLOT_SNAPSHOTS_FORMAT  png, svg, pdf or several (png,svg,pdf): the
//                         pictures each snapshot writes          default png
//   LUMAPLOT_KEYS         key script (see platform/key_script.h) default none
//   LUMAPLOT_KEYS_FILE    file holding a key script (LUMAPLOT_KEYS wins when
//                         both are set)                         default none
//   LUMAPLOT_PRINTER      file the first printer port appends to
//                                                              default LPT1.prn
//   LUMAPLOT_SEED         seed of the demo's random numbers, 0..4294967295
//                                                              default the clock
//   LUMAPLOT_DRIVER_PATH  directory tried for the graphics drivers
//                                                              default "" (current)
//
// Every setting is read here and nowhere else, when the library first needs
// it (never in a static initialiser). A value that cannot be used is not
// guessed at: the reader writes a message naming the setting and the value to
// standard error and ends the program with status 3, the status of every
// unusable run configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumaplot {

enum class DisplayChoice { Auto, Window, Headless };

// The pictures each headless snapshot writes.
struct SnapshotFormats {
  bool Png = true;
  bool Svg = false;
  bool Pdf = false;
};

inline constexpr double DefaultPace = 600;  // polls per second: 2000 polls take about 3.3 s
inline constexpr double MaxPace = 1e6;      // polls per second
inline constexpr double MinScale = 0.25;    // window pixels per adapter pixel
inline constexpr double MaxScale = 16;
inline constexpr const char* DefaultPrinterFile = "LPT1.prn";
inline constexpr int BadSettingStatus = 3;  // exit status of an unusable setting

// Name of the adapter, lower case; "ega" when unset or empty. The names are
// those of the adapter table (platform/framebuffer.h).
std::string AdapterSetting();
DisplayChoice DisplaySetting();
// Window scale; nullopt when unset or empty (fit the window to the screen).
std::optional<double> ScaleSetting();
double PaceSetting();
// Snapshot directory; empty when unset or empty (no snapshots).
std::string SnapshotsSetting();
// The formats of each snapshot; PNG alone when unset or empty.
SnapshotFormats SnapshotFormatsSetting();
// The key script text; nullopt when LUMAPLOT_KEYS is unset. Set but empty is
// an empty script.
std::optional<std::string> KeysSetting();
// The key script file's path; nullopt when unset or empty.
std::optional<std::string> KeysFileSetting();
std::string PrinterSetting();
std::optional<std::uint32_t> SeedSetting();
std::string DriverPathSetting();

// A host program's own value for one of the settings above, used in place of
// the environment's by every later read and checked the same way (a command
// line that carries the setting: lumaplot's -o makes the display headless).
// The display and the adapter are read when graphics mode starts, the key
// script when the keyboard is first used.
void OverrideSetting(const std::string& name, const std::string& value);

// The text of a setting: the host's override, else the environment's value;
// nullopt when neither is given.
std::optional<std::string> SettingText(const std::string& name);

// Writes "<setting>: <problem>" to standard error and ends the program with
// BadSettingStatus.
[[noreturn]] void BadSetting(const std::string& setting, const std::string& problem);

}  // namespace lumaplot
