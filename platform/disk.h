// The disk services the library needs beyond standard files.
#pragma once

#include <string>

namespace lumaplot {

// True when the operating system gives the name's attributes (directories too).
bool PathHasAttributes(const std::string& name);

// Finds an existing directory for a path written without regard to letter case
// ("/TMP/BGI" finds "/tmp/bgi"); empty path: the current directory. Returns
// false when no such directory exists.
bool ResolveDirectoryIgnoringCase(const std::string& path, std::string* resolved);

}  // namespace lumaplot
