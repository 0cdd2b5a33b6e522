#pragma once
// Brings the framework up and down for the host program, which calls on its
// UI thread: SetHostInfo, InitCommandLine (before parsing), Initial (after
// parsing), its own registrations, Startup, Ready, and Cleanup on exit.
#include <cstdint>

#include <wx/string.h>

#include "helvar/IConfig.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

class wxCmdLineParser;

namespace Helvar {

// Steps of services that live above the core (the UI toolkit and the desktop
// shell). Each registers its steps when it lands; until then the core keeps
// their place in the order and does nothing there. Not owned by the core.
class UIManagerSteps {
 public:
  virtual bool Initial() = 0;
  virtual bool Exists() = 0;
  virtual void Startup() = 0;
  virtual void Config(IConfig* config) = 0;
  virtual void Ready(const UID& themeId) = 0;
  virtual void ShowSplash() = 0;
  virtual void Shutdown() = 0;
  virtual void Cleanup() = 0;

 protected:
  ~UIManagerSteps() = default;
};

class StartupAnimationSteps {
 public:
  virtual bool Initial() = 0;
  virtual void Start(bool layered, std::int32_t stereo, std::int32_t adapter, const wxString& kickoffSound,
                     const wxString& appStartSound) = 0;
  // Waits for the animation's thread (bounded; a thread that does not end is
  // logged and left alone).
  virtual void Wait() = 0;

 protected:
  ~StartupAnimationSteps() = default;
};

class HotkeyManagerSteps {
 public:
  virtual bool Initial() = 0;
  virtual bool Exists() = 0;
  virtual void Config(IConfig* config) = 0;
  virtual void Cleanup() = 0;

 protected:
  ~HotkeyManagerSteps() = default;
};

class HELVAR_EXPORT Core {
 public:
  // Flags of Initial.
  static constexpr std::uint32_t NO_VERBOSE_REDIRECT = 0x1;
  static constexpr std::uint32_t NO_UPDATE_CHECK = 0x2;
  static constexpr std::uint32_t NO_BOOT_ANIMATION = 0x4;
  static constexpr std::uint32_t NO_SPLASH = 0x8;

  // The strings are kept as passed (the host passes literals).
  static void SetHostInfo(const wchar_t* name, const wchar_t* versionName, const wchar_t* versionString,
                          const VERSION& revision);
  static void InitCommandLine(wxCmdLineParser& parser);
  static bool Initial(const wxCmdLineParser& parser, std::uint32_t flags);
  static bool Cleanup();
  static Core* GetInstance() { return INSTANCE; }
  static Core* INSTANCE;

  static void SetUIManagerSteps(UIManagerSteps* steps);
  static void SetStartupAnimationSteps(StartupAnimationSteps* steps);
  static void SetHotkeyManagerSteps(HotkeyManagerSteps* steps);
  // Called by Initial with the program folder as soon as the process's
  // locale is set, before the services start: a host starts there work that
  // runs beside the start on threads of its own (reading its pictures
  // ahead). Null for none.
  static void SetReadAheadStep(void (*step)(const wxString& programFolder));

  void Startup();
  void Config();
  void Ready();
  void Shutdown();

  bool IsVerboseMode() const;
  bool SetVerboseMode(bool on);
  // "core.xml", owned by the core.
  IConfig* GetConfig() const { return config_; }
  // Stores "core.xml". A failure (full disk, read-only folder) is logged as
  // a warning naming the file; the change stays in memory. False then, and
  // without a configuration.
  bool SaveConfig();
  std::uint32_t GetFlags() const { return flags_; }

  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

 private:
  Core(std::uint32_t flags, IConfig* config) : flags_(flags), config_(config) {}
  ~Core();

  std::uint32_t flags_;
  IConfig* config_;
};

// Run-time bound entry points: EGL's loader from "libEGL.so.1", loaded once
// and never freed. Callers fall back when it is missing.
class HELVAR_EXPORT DynamicLibraryManager {
 public:
  static bool Initial();
  static void Cleanup();
  // Null when EGL or the name is missing.
  static void* GetEglProcAddress(const char* name);
};

}  // namespace Helvar

extern HELVAR_EXPORT const wchar_t* HOST_STR_NAME;
extern HELVAR_EXPORT const wchar_t* HOST_VER_NAME;
extern HELVAR_EXPORT const wchar_t* HOST_VER_STR;
extern HELVAR_EXPORT Helvar::VERSION HOST_VER_REV;

extern HELVAR_EXPORT const wchar_t* const CORE_STR_NAME;  // "Helvar"
extern HELVAR_EXPORT const wchar_t* const CORE_VER_NAME;  // "Beta 1 Update 2 x64"
extern HELVAR_EXPORT const wchar_t* const CORE_VER_STR;   // "0.3.2.44200"
extern HELVAR_EXPORT const Helvar::VERSION CORE_VER_REV;   // 0.3.2.44200
