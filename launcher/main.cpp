// Minimal host until the launcher program lands: it loads the core library,
// brings up the services that exist (logger, utilities, the core settings),
// logs what it found and exits cleanly.
#include <wx/init.h>

#include <clocale>

#include "helvar/ConfigXML.h"
#include "helvar/CoreSettings.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "helvar/Uid.h"
#include "helvar/Utils.h"

int main(int argc, char** argv) {
  using Helvar::Log;
  namespace LOG = Helvar::LOG;
  namespace Settings = Helvar::CoreSettings;
  std::setlocale(LC_ALL, "");  // settings store doubles in the user's locale
  wxInitializer wx(argc, argv);
  if (!wx.IsOk()) return 1;
  Log::Initial(LOG::INFORMATION);
  const Log& log = Log::INSTANCE;
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"ZAQ Utils host: core library loaded (scale %.2f, core id %ls).",
              HLV_FACTOR_SCALE, Helvar::UidToString(HLV_ID_IUnknown).c_str());
  if (!Helvar::Utils::Initial()) {
    Log::Cleanup();
    return 1;
  }
  const Helvar::Utils& utils = *Helvar::Utils::INSTANCE;
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Program folder: %s", utils.GetAppPath().wc_str());
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Memory: %llu bytes, screen: %u dpi, %u ppi.",
              static_cast<unsigned long long>(utils.GetMemorySize()), utils.GetDPI(), utils.GetPPI());
  {
    // Opened from Configs/core.xml in the program folder; a missing file
    // reads as the defaults.
    const Helvar::ConfigXML config(Settings::kFileName, wxString());
    log.Message(LOG::INFORMATION, Log::TAG_CORE, L"Core settings: plug-ins %d, sound %d, start with the system %d.",
                Settings::Plugin::Enable.Read(config), Settings::Sound::Enable.Read(config),
                Settings::General::StartWithSystem.Read(config));
  }
  Helvar::Utils::Cleanup();
  log.Message(LOG::INFORMATION, Log::TAG_CORE, L"ZAQ Utils host: done.");
  Log::Cleanup();
  return 0;
}
