/*
 * Ties each setting's catalog, key and default into one typed constant, so that a caller names the
 * constant and hands over only the IConfig to read from or change. Read passes the constant's
 * default to the getter of its type, and Write passes the new value to the matching setter and
 * returns that setter's result. The constants hold no current values: those live in the config
 * object, and a Write reaches the disk only once that object is saved.
 */
#pragma once
// The catalogs and keys of "core.xml" with their defaults. Every reader
// passes the default named here, so a missing file or key behaves the same
// everywhere. Bool values are stored as 1 or 0.
#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "helvar/IConfig.h"

namespace Helvar {
namespace CoreSettings {

inline constexpr const wchar_t* kFileName = L"core.xml";

// A plain aggregate, filled by position: catalog, key, default. Catalog and key have the same
// type, so swapping them still compiles and addresses a different entry. The pointers are not
// copied, so they must point at literals or other static storage.
struct BoolSetting {
  const wchar_t* catalog;
  const wchar_t* key;
  bool fallback;
  // Takes the config as const, so falling back to the default stores nothing. Changing a default
  // here therefore also changes the behaviour for users whose file lacks the key.
  bool Read(const IConfig& config) const { return config.GetBool(catalog, key, fallback); }
  bool Write(IConfig& config, bool value) const { return config.SetBool(catalog, key, value); }
};

// Neither method checks a range. Limits noted beside a constant, such as 0 to 3, are for the code
// that uses the value to enforce.
struct LongSetting {
  const wchar_t* catalog;
  const wchar_t* key;
  std::int32_t fallback;
  std::int32_t Read(const IConfig& config) const { return config.GetLong(catalog, key, fallback); }
  bool Write(IConfig& config, std::int32_t value) const { return config.SetLong(catalog, key, value); }
};

struct StringSetting {
  const wchar_t* catalog;
  const wchar_t* key;
  const wchar_t* fallback;
  wxString Read(const IConfig& config) const { return config.GetString(catalog, key, fallback); }
  bool Write(IConfig& config, const wxString& value) const { return config.SetString(catalog, key, value); }
};

// Has no default member because IConfig::Get takes none; the list handed to it starts out empty.
struct ArraySetting {
  const wchar_t* catalog;
  const wchar_t* key;
  wxArrayString Read(const IConfig& config) const {
    wxArrayString values;
    config.Get(catalog, key, values);
    return values;
  }
  bool Write(IConfig& config, const wxArrayString& values) const { return config.Set(catalog, key, values); }
};

namespace General {
// Being inline constexpr, each constant can sit in a header included by many sources and still be
// one object.
inline constexpr BoolSetting LockingMode{L"General", L"LockingMode", false};
inline constexpr BoolSetting ToolTips{L"General", L"ToolTips", true};
inline constexpr BoolSetting TouchFriendly{L"General", L"TouchFriendly", false};
inline constexpr LongSetting PressTimeout{L"General", L"PressTimeout", 2};  // 0 off, 1 short, 2 normal, 3 long
inline constexpr BoolSetting StartWithSystem{L"General", L"StartWithSystem", true};
inline constexpr LongSetting SystemStartDelay{L"General", L"SystemStartDelay", 0};  // seconds
// The default 3 is binary 11, so the two lowest bits are set. Test single bits instead of
// comparing the whole number.
inline constexpr LongSetting CheckUpdate{L"General", L"CheckUpdate", 3};  // bit mask for the updater; 0: none
}  // namespace General

namespace Appearance {
inline constexpr StringSetting ThemeID{L"Appearance", L"ThemeID", L""};
inline constexpr BoolSetting BootAnimate{L"Appearance", L"BootAnimate", true};
inline constexpr BoolSetting ShowSplash{L"Appearance", L"ShowSplash", true};
inline constexpr LongSetting LaunchType{L"Appearance", L"LaunchType", 0};  // 0 mouse, 1 left, 2 centre, 3 right
inline constexpr BoolSetting LaunchMode{L"Appearance", L"LaunchMode", true};  // true: 3D launcher
inline constexpr LongSetting NotificationPosition{L"Appearance", L"NotificationPosition", 8};
inline constexpr LongSetting BackgroundDensity{L"Appearance", L"BackgroundDensity", 150};
// 170 fits in 8 bits. A stored 300 (0x12C) would count as 44 (0x2C).
inline constexpr LongSetting Magnification{L"Appearance", L"Magnification", 170};  // low 8 bits used
inline constexpr BoolSetting CameraFollowCursor{L"Appearance", L"CameraFollowCursor", true};
inline constexpr BoolSetting CameraBreath{L"Appearance", L"CameraBreath", true};
inline constexpr LongSetting AnalogFilter{L"Appearance", L"AnalogFilter", 2};
inline constexpr LongSetting MotionBlur{L"Appearance", L"MotionBlur", 0};
}  // namespace Appearance

namespace Graphic {
inline constexpr LongSetting DisplayMode{L"Graphic", L"DisplayMode", 1};  // not 0: layered over the live desktop
inline constexpr LongSetting VideoAdapter{L"Graphic", L"VideoAdapter", 0};
inline constexpr LongSetting MultiSampling{L"Graphic", L"MultiSampling", 0};
inline constexpr LongSetting TextureFiltering{L"Graphic", L"TextureFiltering", 2};
inline constexpr LongSetting StereoMode{L"Graphic", L"StereoMode", 0};  // 0 off, 1 side by side, 2 anaglyph
inline constexpr LongSetting StereoSideMode{L"Graphic", L"StereoSideMode", 0};
inline constexpr LongSetting StereoZeroParallax{L"Graphic", L"StereoZeroParallax", 128};
inline constexpr LongSetting StereoEyeSeparation{L"Graphic", L"StereoEyeSeparation", 128};
}  // namespace Graphic

namespace Plugin {
inline constexpr BoolSetting Enable{L"Plugin", L"Enable", true};
}  // namespace Plugin

namespace Sound {
// Enable also exists under Plugin and Hotkey: the namespace separates the constants, the catalog
// string the stored entries.
inline constexpr BoolSetting Enable{L"Sound", L"Enable", true};
}  // namespace Sound

namespace Hotkey {
inline constexpr BoolSetting Enable{L"Hotkey", L"Enable", true};
inline constexpr LongSetting HotkeyType{L"Hotkey", L"HotkeyType", 1};  // modifier bits
// Kept as text, so a reader gets a wxString, not a character code.
inline constexpr StringSetting HotkeyChar{L"Hotkey", L"HotkeyChar", L"S"};
inline constexpr LongSetting GestureType{L"Hotkey", L"GestureType", 1};
inline constexpr LongSetting RemapType{L"Hotkey", L"RemapType", 0};  // read, not used
inline constexpr LongSetting GestureSensitive{L"Hotkey", L"GestureSensitive", 1};  // 0, 1 or 2
inline constexpr BoolSetting ProcessDetect{L"Hotkey", L"ProcessDetect", false};
inline constexpr BoolSetting ForegroundProcessOnly{L"Hotkey", L"ForegroundProcessOnly", true};
inline constexpr ArraySetting ExcludeProcess{L"Hotkey", L"ExcludeProcess"};
}  // namespace Hotkey

}  // namespace CoreSettings
}  // namespace Helvar
