#pragma once
// Settings in memory, with the excluded-program list the memory store
// leaves out.
#include "core/sound/tests/MemoryConfig.h"

namespace Helvar::test {

class HotkeySettings : public MemoryConfig {
 public:
  void Get(const wxString&, const wxString& key, wxArrayString& values) const override {
    if (key == L"ExcludeProcess") values = excluded;
  }
  wxArrayString excluded;
};

}  // namespace Helvar::test
