// File attributes and directories found without regard to letter case.
#include "lumaplot/platform/disk.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumaplot {
namespace {

// stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
// examined does not.
bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of dir that is a directory named name: the exact spelling when it
// exists, else the first (in byte order) that differs only in letter case.
bool FindSubdirectory(const std::string& dir, const std::string& name, std::string* found) {
  const std::string exact = Join(dir, name);
  if (IsDirectory(exact)) {
    *found = exact;
    return true;
  }
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  std::vector<std::string> matches;
  while (const dirent* e = ::readdir(d)) {
    // The type test skips a plain file whose name matches.
    if (strcasecmp(e->d_name, name.c_str()) == 0 && IsDirectory(Join(dir, e->d_name))) {
      matches.emplace_back(e->d_name);
    }
  }
  ::closedir(d);
  if (matches.empty()) return false;
  // readdir promises no order, so sorting makes the choice repeatable: DATA wins over Data.
  std::sort(matches.begin(), matches.end());
  *found = Join(dir, matches.front());
  return true;
}

}  // namespace

bool PathHasAttributes(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0;
}

// Walks the path one part at a time, carrying the spelling found so far in current. For
// "/data/Plots" it goes from "/" to, say, "/DATA" and then looks for Plots in there. A choice is
// not revisited when a later part is missing.
bool ResolveDirectoryIgnoringCase(const std::string& path, std::string* resolved) {
  std::string current;
  if (path.empty()) {
    current = ".";
  } else {
    std::size_t pos = 0;
    if (path[0] == '/') {
      current = "/";
      pos = 1;
    }
    // The last part ends at path.size(), which puts pos one past it and stops the loop. Doubled or
    // trailing slashes give empty parts, which are skipped.
    while (pos <= path.size()) {
      const std::size_t slash = std::min(path.find('/', pos), path.size());
      const std::string part = path.substr(pos, slash - pos);
      pos = slash + 1;
      if (part.empty()) continue;
      if (part == "." || part == "..") {
        current = Join(current, part);
        continue;
      }
      std::string next;
      if (!FindSubdirectory(current, part, &next)) return false;
      current = next;
    }
    if (current.empty()) current = ".";
  }
  // Parts "." and ".." were appended unchecked, so the result is tested once more; *resolved is
  // written only on success.
  if (!IsDirectory(current)) return false;
  if (resolved != nullptr) *resolved = current;
  return true;
}

}  // namespace lumaplot
