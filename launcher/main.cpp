// Minimal host until the launcher program lands: it loads the core library,
// brings up the services that exist, logs and exits cleanly.
#include <cstdio>

#include "helvar/Identifiers.h"
#include "helvar/Resources.h"
#include "helvar/Uid.h"

int main() {
  std::printf("ZAQ Utils host: core library loaded (scale %.2f, core id %ls).\n", HLV_FACTOR_SCALE,
              Helvar::UidToString(HLV_ID_IUnknown).c_str());
  return 0;
}
