#pragma once
// Reading "core.xml" at start-up, and what the boot animation takes from it.
#include <cstdint>

#include <wx/string.h>

#include "helvar/IConfig.h"

namespace Helvar::lifecycle {

// The stereo code of Graphic/StereoMode and Graphic/StereoSideMode:
// 1 with side mode 1 -> 2, with 2 -> 3, else 1; mode 2 -> 4; else 0.
std::int32_t StereoCode(std::int32_t stereoMode, std::int32_t sideMode);

// The boot animation's sound for a sound name ("Kickoff", "AppStart"), from
// "sound.xml": empty when sounds are off or that sound is silenced; the
// default file under "Sounds" when no path is stored; a relative path is
// taken from the program folder.
wxString BootSoundPath(const wxString& programFolder, const wxString& name, bool soundEnabled);

// Opens "core.xml" and, unless `noBootAnimation` or Appearance/BootAnimate
// says otherwise, starts the boot animation. Null when the settings object
// cannot be created. The caller owns the result.
IConfig* LoadCoreConfig(const wxString& programFolder, bool noBootAnimation);

}  // namespace Helvar::lifecycle
