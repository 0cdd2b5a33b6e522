// The General, Appearance and Graphics pages: what they load, what they
// write back, their enable rules and their texts.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

#include <vector>

#include "dialogs/preferences/tests/PrefsFixture.h"

namespace Helvar {
namespace testing {
namespace {

using Catalogs = std::map<std::string, std::map<std::string, std::string>>;
using PageEdit = std::function<void(wxWindow*)>;

// The tests share one course: StartCore() seeds core.xml, Open() or OpenAndSave() brings up the
// frame, the controls are worked with real pointer clicks, and Core() reads back what Save left on
// disk. The expectations therefore cover loading, the controls and saving together.
class PagesTest : public PrefsTest {
 protected:
  // Opens the frame on General, edits it, shows the other pages (selector
  // labels) in turn with their edits, then saves.
  void OpenAndSave(const PageEdit& general, const std::vector<std::pair<const char*, PageEdit>>& pages) {
    PreferenceFrame* frame = Open(0);
    if (general) general(ShownPanel(frame));
    wxToolBar* selectors = Selectors(frame);
    // An ASSERT that fails in here leaves this helper and not the calling test, whose later checks
    // then read a file that was not saved.
    for (const auto& [label, edit] : pages) {
      const wxString title = wxString(label) + " Settings";
      // The title tells when the switch is complete: for "Graphics" the wait ends at "Graphics
      // Settings", and just then does ShownPanel() give the page that the edit expects.
      ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, label), [&] { return ShownPage(frame) == title; }))
          << label;
      if (edit) edit(ShownPanel(frame));
    }
    // The frame closing is the sign that Save is through, so the file may be read as soon as this
    // returns.
    ASSERT_TRUE(ClickToolUntil(Commands(frame), ToolId(Commands(frame), "Save"), [] { return !FrameOpen(); }));
  }
  // The control is handed to `done`, so a caller can test its state without looking it up again.
  // The name must belong to a control of the type that `done` casts to.
  static void Click(wxWindow* page, const char* name, const std::function<bool(wxWindow*)>& done) {
    wxWindow* control = Find<wxWindow>(name, page);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(ClickUntil(control, [&] { return done(control); })) << name;
  }
  // This sets a state and does not toggle: ClickUntil() tests the condition first, so a box that
  // already has the wanted value gets no click.
  static void Tick(wxWindow* page, const char* name, bool ticked) {
    Click(page, name, [ticked](wxWindow* box) { return static_cast<wxCheckBox*>(box)->GetValue() == ticked; });
  }
  // Reads the file and not the core's memory. The answer is "<missing>" unless exactly one such
  // property exists. Within this class the name hides the class Core.
  std::string Core(const std::string& catalog, const std::string& key) {
    return Stored(Configs() + "/core.xml", catalog, key);
  }
};

// With no edit made, loading and saving must give back each seeded value, among them a catalog
// that belongs to no page. Hotkey has no page of its own; its controls sit on General.
TEST_F(PagesTest, RoundTripOfEveryKeyOfTheFourPagesAndAnUnknownCatalog) {
  const Catalogs seeded = {
      {"General",
       {{"PressTimeout", "1"}, {"LockingMode", "1"}, {"ToolTips", "0"}, {"TouchFriendly", "1"},
        {"StartWithSystem", "0"}, {"SystemStartDelay", "7"}, {"CheckUpdate", "5"}}},
      {"Hotkey",
       {{"GestureType", "4"}, {"ProcessDetect", "1"}, {"ForegroundProcessOnly", "0"}, {"GestureSensitive", "2"},
        {"HotkeyType", "6"}, {"HotkeyChar", "K"}}},
      {"Appearance",
       {{"LaunchMode", "0"}, {"LaunchType", "2"}, {"BackgroundDensity", "99"}, {"NotificationPosition", "3"},
        {"BootAnimate", "0"}, {"ShowSplash", "0"}, {"Magnification", "40"}, {"CameraFollowCursor", "0"},
        {"CameraBreath", "0"}, {"AnalogFilter", "4"}, {"MotionBlur", "3"}}},
      {"Graphic",
       {{"DisplayMode", "0"}, {"VideoAdapter", "1"}, {"MultiSampling", "8"}, {"TextureFiltering", "4"},
        {"StereoMode", "1"}, {"StereoSideMode", "2"}, {"StereoZeroParallax", "10"}, {"StereoEyeSeparation", "200"}}},
      {"Mine", {{"Unknown", "kept"}}},
  };
  // ExcludeProcess is added to a copy because its values are child elements. The loop over
  // `seeded` reads the value attribute, which this property does not have.
  Catalogs file = seeded;
  file["Hotkey"]["ExcludeProcess"] = "<value>game.exe</value><value>Other Name</value>";
  StartCore({{"core.xml", SettingsXml(file)}});
  OpenAndSave(nullptr, {{"Appearance", nullptr}, {"Graphics", nullptr}});
  for (const auto& [catalog, keys] : seeded)
    for (const auto& [key, value] : keys) EXPECT_EQ(Core(catalog, key), value) << catalog << "/" << key;
  // XPath counts from 1, so [2] below is the second name. Together with the count this shows that
  // both entries survived, and in their order.
  const std::string names = "/configuration/config[@catalog='Hotkey']/property[@key='ExcludeProcess']/value";
  EXPECT_EQ(XPath(Configs() + "/core.xml", "count(" + names + ")"), "2");
  EXPECT_EQ(XPath(Configs() + "/core.xml", "string(" + names + "[2])"), "Other Name");
}

// Seeds values outside what the controls offer, edits other controls, and checks which stored
// values outlive Save. Most are kept as they were, but PressTimeout 7, MultiSampling 3 and
// StereoMode 5 come back as 2, 0 and 0.
TEST_F(PagesTest, SaveWritesTheEditsAndKeepsValuesNoControlCanShow) {
  StartCore({{"core.xml", SettingsXml({
                              {"General", {{"PressTimeout", "7"}}},
                              {"Hotkey", {{"GestureType", "9"}, {"GestureSensitive", "5"}, {"HotkeyChar", "?"}}},
                              {"Appearance",
                               {{"LaunchType", "3"}, {"NotificationPosition", "12"}, {"AnalogFilter", "9"},
                                {"MotionBlur", "-1"}}},
                              {"Graphic",
                               {{"MultiSampling", "3"}, {"TextureFiltering", "7"}, {"StereoMode", "5"},
                                {"StereoSideMode", "4"}}},
                          })}});
  OpenAndSave(
      [](wxWindow* general) {
        // "?" is not among the choices, so the list falls back to S. The stored "?" must still be
        // there after Save, since nobody picked a key.
        EXPECT_EQ(Find<wxChoice>("ID_CHOICE_KEY", general)->GetStringSelection(), "S") << "shown as the default";
        EXPECT_TRUE(Find<wxRadioButton>("ID_RADIOBUTTON_TIMEOUT_NORMAL", general)->GetValue());
        Tick(general, "ID_CHECKBOX_UPDATE", false);
        // Alt is ticked by default, so these three make all four modifiers ticked, for which
        // HotkeyType 15 is expected below.
        for (const char* modifier : {"ID_CHECKBOX_CTRL", "ID_CHECKBOX_SHIFT", "ID_CHECKBOX_WIN"})
          Tick(general, modifier, true);
      },
      {{"Appearance",
        [](wxWindow* appearance) {
          EXPECT_TRUE(Find<wxRadioButton>("ID_RADIOBUTTON_FIXED", appearance)->GetValue());
          EXPECT_EQ(Find<wxChoice>("ID_CHOICE_POS", appearance)->GetStringSelection(), "Right");
          EXPECT_TRUE(Find<wxChoice>("ID_CHOICE_POS", appearance)->IsEnabled());
          // The two toggles exclude each other: releasing 3D has to press 2D, and LaunchMode is
          // then saved as 0.
          Click(appearance, "ID_TOGGLEBUTTON_3D",
                [](wxWindow* toggle) { return !static_cast<wxToggleButton*>(toggle)->GetValue(); });
          EXPECT_TRUE(Find<wxToggleButton>("ID_TOGGLEBUTTON_2D", appearance)->GetValue()) << "the other one pressed";
        }},
       {"Graphics", nullptr}});
  // CheckUpdate, HotkeyType, LaunchMode and VideoAdapter were not in the seeded file, so their
  // rows show that Save also writes keys that were absent.
  const struct {
    const char* catalog;
    const char* key;
    const char* value;
  } rows[] = {
      {"General", "PressTimeout", "2"},      {"General", "CheckUpdate", "2"},
      {"Hotkey", "HotkeyType", "15"},         {"Hotkey", "GestureType", "9"},
      {"Hotkey", "GestureSensitive", "5"},    {"Hotkey", "HotkeyChar", "?"},
      {"Appearance", "LaunchMode", "0"},      {"Appearance", "LaunchType", "3"},
      {"Appearance", "NotificationPosition", "12"}, {"Appearance", "AnalogFilter", "9"},
      {"Appearance", "MotionBlur", "-1"},     {"Graphic", "MultiSampling", "0"},
      {"Graphic", "TextureFiltering", "7"},   {"Graphic", "StereoMode", "0"},
      {"Graphic", "StereoSideMode", "4"},     {"Graphic", "VideoAdapter", "0"},
  };
  for (const auto& row : rows) EXPECT_EQ(Core(row.catalog, row.key), row.value) << row.catalog << "/" << row.key;
}

// The list shows K for a stored "k", but showing it must not rewrite it. Clearing the hotkey sets
// HotkeyType to 0 and leaves the character in its stored case.
TEST_F(PagesTest, SaveOfAClearedHotkeyKeepsItsKeyAndALowerCaseKeyShowsItsCapital) {
  StartCore({{"core.xml", SettingsXml({{"Hotkey", {{"HotkeyChar", "k"}}}})}});
  OpenAndSave(
      [](wxWindow* general) {
        EXPECT_EQ(Find<wxChoice>("ID_CHOICE_KEY", general)->GetStringSelection(), "K");
        Tick(general, "ID_CHECKBOX_HOTKEY", false);
      },
      {});
  EXPECT_EQ(Core("Hotkey", "HotkeyType"), "0");
  EXPECT_EQ(Core("Hotkey", "HotkeyChar"), "k") << "the key was not touched";
}

// Each driver is clicked through its states on a live page and the controls that depend on it are
// checked after each click. Nothing is saved here.
TEST_F(PagesTest, EnableRulesFollowTheirDrivers) {
  StartCore({{"core.xml", SettingsXml({{"Graphic", {{"StereoMode", "0"}}}})}});
  PreferenceFrame* frame = Open(0);
  wxWindow* general = ShownPanel(frame);
  const struct {
    const char* driver;
    std::vector<const char*> driven;
  } rows[] = {
      {"ID_CHECKBOX_GESTURE",
       {"ID_STATICTEXT_SLIDE", "ID_CHOICE_GESTURE", "ID_STATICTEXT_SENSITIVE", "ID_CHOICE_SENSITIVE",
        "ID_BUTTON_EXCLUDE"}},
      {"ID_CHECKBOX_HOTKEY",
       {"ID_CHECKBOX_CTRL", "ID_CHECKBOX_SHIFT", "ID_CHECKBOX_ALT", "ID_CHECKBOX_WIN", "ID_STATICTEXT_KEY",
        "ID_CHOICE_KEY"}},
      {"ID_CHECKBOX_STARTUP", {"ID_TEXTCTRL_DELAY"}},
      {"ID_CHECKBOX_UPDATE", {"ID_CHECKBOX_UPDATE_PLUGIN", "ID_CHECKBOX_UPDATE_EXTRA"}},
  };
  for (const auto& row : rows) {
    // Cleared first, ticked last: each driver ends ticked, which leaves the modifier boxes enabled
    // for the Alt steps below.
    for (const bool ticked : {false, true}) {
      Tick(general, row.driver, ticked);
      for (const char* driven : row.driven)
        EXPECT_EQ(Find<wxWindow>(driven, general)->IsEnabled(), ticked) << row.driver << " " << ticked << ": " << driven;
    }
  }
  // Alt alone is ticked: clearing it ticks it again.
  auto* alt = Find<wxCheckBox>("ID_CHECKBOX_ALT", general);
  ASSERT_TRUE(alt->GetValue());
  // Shift can be cleared again because Alt is still ticked. Afterwards Alt is once more the last
  // modifier, which the next click needs.
  Tick(general, "ID_CHECKBOX_SHIFT", true);
  Tick(general, "ID_CHECKBOX_SHIFT", false);
  int altClicks = 0;
  // The value of Alt is true before and after the click, so waiting for it would end without
  // clicking at all. Counting the events proves that a click arrived.
  alt->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& event) {
    ++altClicks;
    // Without Skip() the event would stop at this handler and the page's own rule, which is under
    // test, would not run.
    event.Skip();
  });
  ASSERT_TRUE(ClickUntil(alt, [&] { return altClicks > 0; }));
  EXPECT_TRUE(alt->GetValue()) << "the last modifier stays";

  wxToolBar* selectors = Selectors(frame);
  ASSERT_TRUE(ClickToolUntil(selectors, ToolId(selectors, "Graphics"),
                             [&] { return ShownPage(frame) == "Graphics Settings"; }));
  wxWindow* graphics = ShownPanel(frame);
  // Disable comes last, after a row that had the sliders enabled, so its false values come from a
  // change and not from the state the page opened in.
  const struct {
    const char* radio;
    bool sliders, sideMode;
  } stereo[] = {{"ID_RADIOBUTTON_STEREO_SIDE", true, true},
                {"ID_RADIOBUTTON_STEREO_ANNAPLYPH", true, false},
                {"ID_RADIOBUTTON_STEREO_DISABLE", false, false}};
  for (const auto& row : stereo) {
    Click(graphics, row.radio, [](wxWindow* radio) { return static_cast<wxRadioButton*>(radio)->GetValue(); });
    EXPECT_EQ(Find<wxWindow>("ID_SLIDER_PARALLAX", graphics)->IsEnabled(), row.sliders) << row.radio;
    EXPECT_EQ(Find<wxWindow>("ID_SLIDER_SEPARATION", graphics)->IsEnabled(), row.sliders) << row.radio;
    EXPECT_EQ(Find<wxWindow>("ID_CHOICE_SIDEMODE", graphics)->IsEnabled(), row.sideMode) << row.radio;
  }
}

// HotkeyType 0 leaves no modifier ticked. A hotkey needs at least one, so ticking the box must
// bring in Ctrl, and enabled, so that the user can still change it.
TEST_F(PagesTest, EnableHotkeyWithNoModifierTicksCtrl) {
  StartCore({{"core.xml", SettingsXml({{"Hotkey", {{"HotkeyType", "0"}}}})}});
  wxWindow* general = ShownPanel(Open(0));
  Tick(general, "ID_CHECKBOX_HOTKEY", true);
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHECKBOX_CTRL", general)->GetValue());
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHECKBOX_CTRL", general)->IsEnabled());
}

TEST_F(PagesTest, CatalogGivesTheLinuxWording) {
  StartCore();
  PreferenceFrame* frame = Open(0);
  wxWindow* general = ShownPanel(frame);
  EXPECT_EQ(Find<wxWindow>("ID_CHECKBOX_STARTUP", general)->GetLabel(), "Start with the session, delay for");
  EXPECT_EQ(Find<wxWindow>("ID_CHECKBOX_WIN", general)->GetLabel(), "Super");
  // The page is switched by a direct call, as the texts are the subject here and not the tool bar.
  // ShownPanel() must be asked again afterwards, since `general` is still the first page.
  ASSERT_TRUE(frame->SwitchPanel(PREF_PANEL::GRAPHICS));
  EXPECT_EQ(Find<wxChoice>("ID_CHOICE_DRIVER", ShownPanel(frame))->GetStringSelection(), "OpenGL");
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
