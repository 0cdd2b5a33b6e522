/*
 * Pins down the default of each listed setting and checks that written values survive a save.
 * Settings are typed objects that hold a key and read or write through a `ConfigXML` passed to
 * them, so the same object works with any configuration. Both tests run in the temporary folder of
 * the shared fixture, which the first one leaves without a file.
 */
#include "helvar/CoreSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "ConfigFixture.h"
#include "helvar/ConfigXML.h"

namespace {

using Helvar::ConfigXML;
namespace S = Helvar::CoreSettings;

using CoreSettingsTest = ConfigFolderTest;

TEST_F(CoreSettingsTest, WithoutCoreXmlEveryValueIsItsDefault) {
  // No file has been written, so each read has to fall back to the default held by the setting
  // itself.
  const ConfigXML config(S::kFileName, Folder());
  const struct {
    S::BoolSetting setting;
    bool expected;
  } bools[] = {
      {S::General::LockingMode, false},      {S::General::ToolTips, true},
      {S::General::TouchFriendly, false},    {S::General::StartWithSystem, true},
      {S::Appearance::BootAnimate, true},    {S::Appearance::ShowSplash, true},
      {S::Appearance::LaunchMode, true},     {S::Appearance::CameraFollowCursor, true},
      {S::Appearance::CameraBreath, true},   {S::Plugin::Enable, true},
      {S::Sound::Enable, true},              {S::Hotkey::Enable, true},
      {S::Hotkey::ProcessDetect, false},     {S::Hotkey::ForegroundProcessOnly, true},
  };
  // The key is added to the failure message because the loop would otherwise not show which row
  // failed.
  for (const auto& row : bools) EXPECT_EQ(row.setting.Read(config), row.expected) << row.setting.key;
  const struct {
    S::LongSetting setting;
    std::int32_t expected;
  } longs[] = {
      {S::General::PressTimeout, 2},           {S::General::SystemStartDelay, 0},
      {S::General::CheckUpdate, 3},            {S::Appearance::LaunchType, 0},
      {S::Appearance::NotificationPosition, 8}, {S::Appearance::BackgroundDensity, 150},
      {S::Appearance::Magnification, 170},     {S::Appearance::AnalogFilter, 2},
      {S::Appearance::MotionBlur, 0},          {S::Graphic::DisplayMode, 1},
      {S::Graphic::VideoAdapter, 0},           {S::Graphic::MultiSampling, 0},
      {S::Graphic::TextureFiltering, 2},       {S::Graphic::StereoMode, 0},
      {S::Graphic::StereoSideMode, 0},         {S::Graphic::StereoZeroParallax, 128},
      {S::Graphic::StereoEyeSeparation, 128},  {S::Hotkey::HotkeyType, 1},
      {S::Hotkey::GestureType, 1},             {S::Hotkey::RemapType, 0},
      {S::Hotkey::GestureSensitive, 1},
  };
  for (const auto& row : longs) EXPECT_EQ(row.setting.Read(config), row.expected) << row.setting.key;
  EXPECT_EQ(S::Appearance::ThemeID.Read(config), "");
  EXPECT_EQ(S::Hotkey::HotkeyChar.Read(config), "S");
  // A list setting without a value reads as an empty array.
  EXPECT_TRUE(S::Hotkey::ExcludeProcess.Read(config).empty());
}

TEST_F(CoreSettingsTest, WrittenValuesComeBackFromTheFile) {
  {
    // This object ends with its block, so the checks below use a second one that can only know the
    // values from the saved file.
    ConfigXML config(S::kFileName, Folder());
    S::Hotkey::ExcludeProcess.Write(config, MakeArray({"game.exe", "player", "editor"}));
    S::General::CheckUpdate.Write(config, 0);
    // The default is true, so writing false proves that the value was stored.
    S::General::StartWithSystem.Write(config, false);
    S::Appearance::ThemeID.Write(config, "0123ABCD-4567-89AB-CDEF-0123456789AB");
    ASSERT_TRUE(config.Save());
  }
  const ConfigXML config(S::kFileName, Folder());
  EXPECT_EQ(S::Hotkey::ExcludeProcess.Read(config), MakeArray({"game.exe", "player", "editor"}));
  EXPECT_EQ(S::General::CheckUpdate.Read(config), 0);  // 0 is a value, not a missing key
  EXPECT_FALSE(S::General::StartWithSystem.Read(config));
  EXPECT_EQ(S::Appearance::ThemeID.Read(config), "0123ABCD-4567-89AB-CDEF-0123456789AB");
  // Looks at the raw bytes to fix the stored form: false is written as "0" and not left out. The
  // match is exact, so a change in attribute order or spacing fails here as well.
  EXPECT_NE(ReadBytes(Path("core.xml")).find("<property key=\"StartWithSystem\" value=\"0\"/>"), std::string::npos);
}

}  // namespace
