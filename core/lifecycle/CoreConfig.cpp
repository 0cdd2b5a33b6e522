/*
 * Loads the core settings and, when allowed, turns them into the arguments of the boot animation.
 * LoadCoreConfig drives the other two functions, which only compute a stereo code and a sound
 * path. Sound paths come from the sound manager's own settings, so that manager must be up before
 * this runs for the animation to have sound.
 */
#include "CoreConfig.h"

#include <wx/filename.h>

#include <new>

#include "CoreSteps.h"
#include "helvar/ConfigXML.h"
#include "helvar/CoreSettings.h"
#include "helvar/SoundManager.h"

namespace Helvar::lifecycle {

std::int32_t StereoCode(std::int32_t stereoMode, std::int32_t sideMode) {
  if (stereoMode == 1) return sideMode == 1 ? 2 : sideMode == 2 ? 3 : 1;
  return stereoMode == 2 ? 4 : 0;
}

wxString BootSoundPath(const wxString& programFolder, const wxString& name, bool soundEnabled) {
  SoundManager* sounds = SoundManager::GetInstance();
  if (!soundEnabled || !sounds || !sounds->GetConfig()) return wxString();
  IConfig& soundConfig = *sounds->GetConfig();
  // A sound without a stored state counts as on.
  if (!soundConfig.GetBool("State", name, true)) return wxString();
  wxString path = soundConfig.GetString("Path", name, wxString());
  // Stored paths may use Windows separators.
  path.Replace("\\", "/");
  if (path.empty()) return wxFileName(programFolder + "/Sounds", sounds->GetDefault(name)).GetFullPath();
  if (wxFileName(path).IsRelative()) return wxFileName(programFolder, path).GetFullPath();
  return path;
}

IConfig* LoadCoreConfig(const wxString& programFolder, bool noBootAnimation) {
  IConfig* config = new (std::nothrow) ConfigXML(CoreSettings::kFileName, wxString());
  // The null test comes first because reading BootAnimate dereferences the object.
  if (!config || noBootAnimation || !CoreSettings::Appearance::BootAnimate.Read(*config)) return config;

  const std::int32_t adapter = CoreSettings::Graphic::VideoAdapter.Read(*config);
  const bool layered = CoreSettings::Graphic::DisplayMode.Read(*config) != 0;
  const std::int32_t stereo =
      StereoCode(CoreSettings::Graphic::StereoMode.Read(*config), CoreSettings::Graphic::StereoSideMode.Read(*config));
  const bool soundEnabled = CoreSettings::Sound::Enable.Read(*config);
  const wxString kickoff = BootSoundPath(programFolder, "Kickoff", soundEnabled);
  const wxString appStart = BootSoundPath(programFolder, "AppStart", soundEnabled);

  // Initial must succeed before Start; without registered steps, or when Initial fails, the
  // animation is skipped and the settings are still returned.
  if (StartupAnimationSteps* animation = RegisteredStartupAnimation(); animation && animation->Initial())
    animation->Start(layered, stereo, adapter, kickoff, appStart);
  return config;
}

}  // namespace Helvar::lifecycle
