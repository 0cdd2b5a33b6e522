#pragma once
// The desktop's icons of files and folders: GIO names the icon of a path's
// content type, the GTK icon theme finds its picture file.
#include <string>
#include <vector>

namespace hlv {
namespace platform {

// Any thread. The icon names GIO gives `path` (UTF-8), best first; empty
// when the path does not exist or has no themed icon.
std::vector<std::string> QueryFileIconNames(const std::string& path);

// UI thread. The file of the first of `names` that the default icon theme
// has as a bitmap near `size` pixels; empty when none. Answers are cached by
// names and size for the life of the process.
std::string LookupThemeIconFile(const std::vector<std::string>& names, int size);

// UI thread. How many lookups reached the icon theme (the cache's misses).
unsigned ThemeIconLookups();

}  // namespace platform
}  // namespace hlv
