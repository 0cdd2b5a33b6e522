#pragma once
// The identity and version of every plug-in module in the program folder.
#include <vector>

#include <wx/string.h>

#include "helvar/Uid.h"
#include "helvar/Unknown.h"

namespace Helvar {
namespace Updater {

struct InstalledPlugin {
  UID id;
  VERSION version;
};

class InstalledPlugins {
 public:
  // Rebuilds the list from "<programFolder>/Plugins/<folder>/addon64.so",
  // folders in sorted order. Each module is loaded only to call DllGetInfo;
  // one that does not load is skipped with the loader's text on standard
  // error.
  void Scan(const wxString& programFolder);

  // The first entry with `id`, null when none; owned by this list.
  const InstalledPlugin* Find(const UID& id) const;
  const std::vector<InstalledPlugin>& Entries() const { return entries_; }
  void Add(const InstalledPlugin& plugin) { entries_.push_back(plugin); }

 private:
  std::vector<InstalledPlugin> entries_;
};

}  // namespace Updater
}  // namespace Helvar
