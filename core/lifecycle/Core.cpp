/*
 * Brings the core's services up and takes them down in a fixed order. Initial walks a table of
 * services and creates the single Core at its end. Startup and Ready, which calls Config itself,
 * then lead the managers through their phases; Shutdown ends their work and Cleanup walks the
 * table backwards. The UI, hotkey and animation steps are optional objects set from outside, so
 * they are checked before use and must be set before Initial to take part in it.
 */
#include "helvar/Core.h"

#include <wx/cmdline.h>
#include <wx/event.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <new>
#include <thread>

#include "CoreConfig.h"
#include "CoreSteps.h"
#include "core/components/ComponentManager.h"
#include "core/crash/CrashReporter.h"
#include "helvar/CoreSettings.h"
#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ObjectManager.h"
#include "helvar/PluginManager.h"
#include "helvar/SoundManager.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"
#include "platform/Names.h"
#include "platform/files/StdoutRedirect.h"
#include "platform/process/Launch.h"

namespace Helvar {

// Set only after all services have started, and null again after Cleanup.
Core* Core::INSTANCE = nullptr;

namespace {

// These steps are borrowed: nothing here deletes them. Cleanup still calls them, so the registered
// objects must live until it returns.
UIManagerSteps* uiManagerSteps = nullptr;
StartupAnimationSteps* startupAnimationSteps = nullptr;
HotkeyManagerSteps* hotkeyManagerSteps = nullptr;
void (*readAheadStep)(const wxString& programFolder) = nullptr;

// A start-up delay beyond this is taken as this: a stored nonsense value
// must not keep the program from ever starting.
constexpr long kLongestDelayMs = 10 * 60 * 1000;

void Message(LOG::LEVEL level, const wchar_t* text) { Log::GetInstance().Message(level, Log::TAG_CORE, text); }

// The mere presence of this file turns verbose mode on at the next start; its content is not read.
wxString VerboseMarker(const wxString& programFolder) { return programFolder + "/VERBOSE_MODE"; }

bool UIManagerExists() { return uiManagerSteps && uiManagerSteps->Exists(); }
bool HotkeyManagerExists() { return hotkeyManagerSteps && hotkeyManagerSteps->Exists(); }

// The services of Initial, in start order; Cleanup runs them backwards.
struct Service {
  // Returning false stops the start-up. Null marks the place where Initial loads the core
  // configuration instead.
  bool (*initial)(const wxString& programFolder, bool verbose);
  // Also runs after a start-up that stopped halfway, so it must cope with a service that never
  // started.
  void (*cleanup)();
};

// An entry may rely on the ones above it, both while starting and while cleaning up. The log comes
// first and is therefore the last to go. Initial also recognises the log by its position at index
// 0.
const Service kServices[] = {
    {[](const wxString&, bool verbose) { return Log::Initial(verbose ? LOG::VERBOSE : LOG::INFORMATION); },
     [] { Log::Cleanup(); }},
    {[](const wxString&, bool) { return Utils::Initial(); }, [] { Utils::Cleanup(); }},
    {[](const wxString&, bool) { return DynamicLibraryManager::Initial(); }, [] { DynamicLibraryManager::Cleanup(); }},
    {[](const wxString&, bool) { return EventManager::Initial(); }, [] { EventManager::Cleanup(); }},
    {[](const wxString&, bool) { return TaskManager::Initial(); }, [] { TaskManager::Cleanup(); }},
    {[](const wxString&, bool) { return SoundManager::Initial(); }, [] { SoundManager::Cleanup(); }},
    // The core configuration is the Core's own; it is released with the Core.
    {nullptr, nullptr},
    {[](const wxString&, bool) { return !uiManagerSteps || uiManagerSteps->Initial(); },
     [] {
       if (uiManagerSteps) uiManagerSteps->Cleanup();
     }},
    {[](const wxString&, bool) { return ObjectManager::Initial(); }, [] { ObjectManager::Cleanup(); }},
    {[](const wxString&, bool) { return ComponentManager::Initial(); }, [] { ComponentManager::Cleanup(); }},
    {[](const wxString&, bool) { return PluginManager::Initial(); }, [] { PluginManager::Cleanup(); }},
    {[](const wxString&, bool) { return !hotkeyManagerSteps || hotkeyManagerSteps->Initial(); },
     [] {
       if (hotkeyManagerSteps) hotkeyManagerSteps->Cleanup();
     }},
};

}  // namespace

namespace lifecycle {
UIManagerSteps* RegisteredUIManager() { return uiManagerSteps; }
StartupAnimationSteps* RegisteredStartupAnimation() { return startupAnimationSteps; }
HotkeyManagerSteps* RegisteredHotkeyManager() { return hotkeyManagerSteps; }
}  // namespace lifecycle

void Core::SetUIManagerSteps(UIManagerSteps* steps) { uiManagerSteps = steps; }
void Core::SetStartupAnimationSteps(StartupAnimationSteps* steps) { startupAnimationSteps = steps; }
void Core::SetHotkeyManagerSteps(HotkeyManagerSteps* steps) { hotkeyManagerSteps = steps; }
void Core::SetReadAheadStep(void (*step)(const wxString& programFolder)) { readAheadStep = step; }

void Core::InitCommandLine(wxCmdLineParser& parser) {
  // Only the short name is set, so the option is written -delay, with a number of milliseconds.
  parser.AddOption("delay", wxEmptyString, wxEmptyString, wxCMD_LINE_VAL_NUMBER, 0);
}

// Expects a parser that has already parsed the command line. A second call returns true and
// ignores its flags. On failure the services that did start are left running, and Cleanup has to
// be called to end them.
bool Core::Initial(const wxCmdLineParser& parser, std::uint32_t flags) {
  Message(LOG::INFORMATION, L"Initializing Helvar...");
  if (INSTANCE) {
    Message(LOG::WARNING, L"Helvar already initialized.");
    return true;
  }
  const wxString programFolder = Utils::LoadAppPath();
  // The filter stays from here until the process ends, also when a service
  // below fails.
  CrashReporter::Install(programFolder);
  // A program begins in the "C" locale; this switches to the one of the user's environment.
  std::setlocale(LC_ALL, "");
  // Its threads convert file names: they start once the locale is set.
  if (readAheadStep) readAheadStep(programFolder);
  // Idle events now go only to windows with the wxWS_EX_PROCESS_IDLE extra style; a window that
  // relies on them must set it.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);

  long delay = 0;
  // Blocks the calling thread before any service starts. A delay of 900000 waits 600000
  // milliseconds; zero and negative values do not wait.
  if (parser.Found("delay", &delay) && delay > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(delay, kLongestDelayMs)));

  // Looked up before the loop because the log, the first service, takes its level from it.
  const bool verbose = wxFileName::FileExists(VerboseMarker(programFolder));
  std::string redirectError;
  // Output is redirected before the log starts. A failure can't be logged yet, so it is kept until
  // the log is up.
  const bool redirectFailed =
      verbose && !(flags & NO_VERBOSE_REDIRECT) &&
      !hlv::platform::RedirectStdout((programFolder + "/_verbose.log").utf8_string(), redirectError);

  IConfig* config = nullptr;
  bool started = true;
  for (const Service& service : kServices) {
    if (!service.initial) {
      // Loaded at this point in the order, so the services further down the table start only if
      // the configuration could be created.
      config = lifecycle::LoadCoreConfig(programFolder, flags & NO_BOOT_ANIMATION);
      started = config != nullptr;
    } else {
      started = service.initial(programFolder, verbose);
    }
    if (!started) break;
    // True just after the log has started, the earliest moment at which the failed redirection can
    // be reported. It does not stop the start-up.
    if (service.initial == kServices[0].initial && redirectFailed)
      Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Cannot write \"_verbose.log\" (%S), logging to the console.",
                                 redirectError.c_str());
  }
  // The Core takes over the configuration. If no Core comes about, the branch below deletes it,
  // which does nothing for a null pointer.
  if (started) INSTANCE = new (std::nothrow) Core(flags, config);
  if (!INSTANCE) {
    delete config;
    Message(LOG::ERROR, L"Helvar not initialized.");
    return false;
  }
  Message(LOG::INFORMATION, L"Helvar initialized.");
  return true;
}

void Core::Startup() {
  Message(LOG::DEBUG, L"Starting Helvar...");
  if (auto* translations = new (std::nothrow) wxTranslations) {
    // The folder must be known before AddCatalog, which searches for the catalogs at once.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(Utils::LoadAppPath() + "/Locales");
    translations->SetLanguage(static_cast<wxLanguage>(wxLocale::GetSystemLanguage()));
    for (const char* catalog : {"std", "ui", "wx"}) translations->AddCatalog(catalog);
    // Hands the object over to wxWidgets, which deletes it; it must not be deleted here.
    wxTranslations::Set(translations);
  }
  if (ObjectManager* objects = ObjectManager::GetInstance()) objects->Startup();
  if (PluginManager* plugins = PluginManager::GetInstance()) plugins->Startup();
  if (UIManagerExists()) uiManagerSteps->Startup();
  Message(LOG::INFORMATION, L"Helvar Started.");
}

// Passes the stored settings on to the running services. Without a configuration nothing is
// changed, not even the start-up entry.
void Core::Config() {
  Message(LOG::DEBUG, L"Configuring Helvar...");
  if (!config_) return;
  if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Config(CoreSettings::Sound::Enable.Read(*config_));
  if (UIManagerExists()) uiManagerSteps->Config(config_);
  if (PluginManager* plugins = PluginManager::GetInstance()) plugins->Config(CoreSettings::Plugin::Enable.Read(*config_));
  if (HotkeyManagerExists()) hotkeyManagerSteps->Config(config_);
  if (Utils* utils = Utils::GetInstance()) {
    if (CoreSettings::General::StartWithSystem.Read(*config_)) {
      // Seconds in the file; the entry waits in milliseconds, within the same bound as the option.
      const std::int64_t seconds = std::clamp<std::int64_t>(CoreSettings::General::SystemStartDelay.Read(*config_), 0,
                                                            kLongestDelayMs / 1000);
      // A stored 30 becomes 30000 milliseconds, 5000 is cut to 600 seconds and becomes 600000, and
      // a negative value becomes 0. The clamp also keeps the product within 32 bits.
      utils->MakeAppStartup(HOST_STR_NAME, static_cast<std::uint32_t>(seconds * 1000));
    } else {
      utils->RemoveAppStartup(HOST_STR_NAME);
    }
  }
}

// The settings are applied first, then the UI gets its theme. The start-up animation has to finish
// before the plugins are told and the splash is shown.
void Core::Ready() {
  Config();
  if (UIManagerExists()) {
    UID themeId = HLV_ID_NULL;
    // Without a configuration the UI is given the null id.
    if (config_) UidFromString(CoreSettings::Appearance::ThemeID.Read(*config_).wc_str(), themeId);
    uiManagerSteps->Ready(themeId);
  }
  if (startupAnimationSteps) startupAnimationSteps->Wait();
  if (PluginManager* plugins = PluginManager::GetInstance()) plugins->Ready();
  if (config_) {
    if (!(flags_ & NO_SPLASH) && CoreSettings::Appearance::ShowSplash.Read(*config_) && UIManagerExists())
      uiManagerSteps->ShowSplash();
    if (!(flags_ & NO_UPDATE_CHECK)) {
      // Zero turns the check off. Any other value is handed to the updater as text, so 2 gives the
      // arguments "-check" and "2".
      const std::int32_t check = CoreSettings::General::CheckUpdate.Read(*config_);
      if (check != 0 && Utils::GetInstance()) {
        // An argument vector, so a program folder with blanks or quotes is no
        // problem; a failed start is ignored.
        const wxString folder = Utils::GetInstance()->GetAppPath();
        const std::string updater = (folder + "/" + hlv::platform::names::kUpdaterExecutable).utf8_string();
        std::string error;
        hlv::platform::process::Spawn({updater, "-check", std::to_string(check)}, folder.utf8_string(), error);
      }
    }
  }
  Message(LOG::INFORMATION, L"Helvar is ready.");
}

// False means either that there is no configuration or that writing failed; only the second is
// logged. The changed values stay in memory in both cases.
bool Core::SaveConfig() {
  if (!config_) return false;
  if (config_->Save()) return true;
  Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Cannot save %s: the change lasts until the program ends.",
                             CoreSettings::kFileName);
  return false;
}

void Core::Shutdown() {
  Message(LOG::DEBUG, L"Shutting down Helvar...");
  if (EventManager* events = EventManager::GetInstance()) {
    // Sent first, while plugins and objects still run, so that handlers of the event can use them.
    Event quit(EVENT::QUIT, 48);
    events->ProcessEvent(nullptr, quit);
  }
  if (startupAnimationSteps) startupAnimationSteps->Wait();
  // Plugins go before the object manager and the UI last. The services themselves stay until
  // Cleanup.
  if (PluginManager* plugins = PluginManager::GetInstance()) plugins->Shutdown();
  if (ObjectManager* objects = ObjectManager::GetInstance()) objects->Shutdown();
  if (UIManagerExists()) uiManagerSteps->Shutdown();
}

Core::~Core() { delete config_; }

bool Core::Cleanup() {
  Message(LOG::INFORMATION, L"Cleaning up Helvar...");
  // After a failed Initial the animation may still play: it must end before
  // the services it logs to, and before the process does.
  if (startupAnimationSteps) startupAnimationSteps->Wait();
  // The configuration is deleted with the Core, before the table is walked. A service must not use
  // the pointer it got from Config during its cleanup.
  delete INSTANCE;
  INSTANCE = nullptr;
  for (auto service = std::rbegin(kServices); service != std::rend(kServices); ++service)
    if (service->cleanup) service->cleanup();
  return true;
}

// Asks for the marker file, not the current log level, so the answer tells how the next start will
// behave. It is false when Utils is not running.
bool Core::IsVerboseMode() const {
  Utils* utils = Utils::GetInstance();
  return utils && wxFileName::FileExists(VerboseMarker(utils->GetAppPath()));
}

// The log level changes at once, even if the marker cannot be written or removed. The result
// speaks only of the marker: present after turning on, gone after turning off. Standard output is
// not redirected until the next start.
bool Core::SetVerboseMode(bool on) {
  Utils* utils = Utils::GetInstance();
  if (!utils) return false;
  const wxString marker = VerboseMarker(utils->GetAppPath());
  if (on) {
    Log::GetInstance().SetLogLevel(LOG::VERBOSE);
    // Creates without overwriting; whether it worked is judged by the file's presence on the next
    // line.
    if (!wxFileName::FileExists(marker)) wxFile().Create(marker, false, wxS_DEFAULT);
    return wxFileName::FileExists(marker);
  }
  Log::GetInstance().SetLogLevel(LOG::INFORMATION);
  return !wxFileName::FileExists(marker) || wxRemoveFile(marker);
}

}  // namespace Helvar
