// The built-in menus: their rows as tables (names, types, ids, tooltips,
// icons), what each row's command reaches (the preferences on their page
// with the launcher hidden, the launcher's close for Logout), the option
// menu opening the plug-in menu beside it, and the plug-in menu over
// fixture plug-ins.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/host/tests/FakeSeams.h"
#include "helvar/PluginManager.h"
#include "helvar/api/HostServices.h"
#include "helvar/api/ItemBase.h"
#include "helvar/ui/ToolTipHost.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "launcher/menu/BuiltInMenus.h"
#include "launcher/menu/LauncherMenu.h"
#include "launcher/menu/PluginMenu.h"
#include "launcher/menu/TrayMenu.h"
#include "launcher/tests/ThemeTestSupport.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/UIManager.h"
#include "platform/window/tests/XSession.h"
#include "ui/manager/tests/RecordingShell.h"
#include "platform/files/tests/TempFolder.h"

namespace zaq {
namespace {

using Helvar::UI::ItemBase;
using Helvar::UI::Point;

// One expected row. An empty tip means that hovering shows no tooltip, and the id is that of the
// row's view.
struct Row {
  std::string name;
  std::uint32_t type;
  int id;
  std::string tip;
  Image icon;
};

// Shared ground for the tests of the built-in menus: it keeps the menus a test makes, compares
// their rows with a table, and supplies the launcher window or the UI manager to the tests that
// need one.
class BuiltInMenusTest : public test::CurrentThemeFixture {
 protected:
  void TearDown() override {
    // The menus go first, while the theme and the launcher menu they were created under still
    // exist; the base class takes those down last.
    for (ListMenu* menu : menus_) menu->Destroy();
    if (frame_) frame_->Destroy();
    // ExpectRows may return early at its count check and leave the host pointing to its own local
    // recorder, so it is cleared here too.
    Helvar::UI::SetToolTipHost(nullptr);
    CurrentThemeFixture::TearDown();
  }
  template <class T>
  T* Keep(T* menu) {
    // Null is passed through but not stored, so TearDown can call Destroy on each entry without a
    // test.
    if (menu) menus_.push_back(menu);
    return menu;
  }
  // Reads each row through its item and view, and finds its tooltip by sending the view a
  // mouse-enter event and looking at what the recorder received.
  void ExpectRows(ListMenu& menu, const std::vector<Row>& rows) {
    Helvar::UI::RecordingToolTips tips;
    Helvar::UI::SetToolTipHost(&tips);
    // Keeps the loop from asking for rows that do not exist. The assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(menu.GetItemCount(), rows.size());
    for (unsigned i = 0; i < rows.size(); ++i) {
      ItemBase* item = menu.GetItem(i);
      EXPECT_EQ(item->GetName(), rows[i].name) << i;
      EXPECT_EQ(item->GetType(), rows[i].type) << rows[i].name;
      EXPECT_EQ(item->GetView()->GetID(), rows[i].id) << rows[i].name;
      EXPECT_EQ(item->GetIcon(Helvar::UI::IconLoader::NORMAL, Helvar::UI::Bitmap()).GetPixels(),
                theme_->GetImage(rows[i].icon).GetPixels())
          << rows[i].name;
      // Emptied for each row, so a row without a tooltip cannot pass or fail on the one before it.
      tips.shown.clear();
      Helvar::UI::MouseEvent enter(Helvar::UI::VIEW_EVENT::MOUSE_ENTER, item->GetView(), Point{1, 1});
      item->GetView()->ProcessEvent(enter);
      const std::string tip = tips.shown.empty() ? "" : tips.shown.back().second.ToStdString();
      EXPECT_EQ(tip, rows[i].tip) << rows[i].name;
    }
    Helvar::UI::SetToolTipHost(nullptr);
  }
  // The UI manager over a recording shell, for the boxes and the theme
  // chooser. While it runs it is the animation timer and binds the idle
  // handler: the fixture's step aside until WithoutUIManager.
  void WithUIManager() {
    // Handed over before Initial, so the manager starts with the recording shell in place.
    Helvar::UIManager::SetShellSteps(&shell_);
    wxTheApp->Unbind(wxEVT_IDLE, &Helvar::UI::Window::HandleIdle);
    ASSERT_TRUE(Helvar::UIManager::Initial());
  }
  void WithoutUIManager() {
    // The reverse of WithUIManager, and needed before the test ends: the manager is cleaned up
    // while its shell is still set, and only then does the fixture's own idle handler come back.
    Helvar::UIManager::Cleanup();
    Helvar::UIManager::SetShellSteps(nullptr);
    wxTheApp->Bind(wxEVT_IDLE, &Helvar::UI::Window::HandleIdle);
    // The manager has been the animation timer in the meantime, so the fixture's old timer is
    // replaced by a new one that takes the part back.
    delete timer_;
    timer_ = new Helvar::UI::AnimatorTimer;
  }
  // A launcher window for the host services, as the program has one.
  void WithLauncher() {
    frame_ = new wxFrame(nullptr, wxID_ANY, "launcher");
    frame_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      ++closes_;
      // Refusing the close keeps the window alive, so the requests can be counted and TearDown can
      // destroy the frame itself.
      event.Veto();
    });
    launcher_.window = frame_;
  }

  std::vector<ListMenu*> menus_;
  Helvar::FakeLauncher launcher_;
  Helvar::FakeDialogs dialogs_;
  Helvar::UI::RecordingShell shell_;
  wxFrame* frame_ = nullptr;
  int closes_ = 0;
};

TEST_F(BuiltInMenusTest, RowsOfEachMenu) {
  // The type of a row that runs a command instead of opening a menu.
  constexpr std::uint32_t kCommand = 0x1000000;
  ExpectRows(*Keep(SettingMenu::Create(theme_->GetLauncherMenu())),
             {{"Option", 0x1000002, -1, "- Settings for ZAQ Utils.", Image::OptionNormal},
              {"Help", 0x1000004, -1, "- Information of ZAQ Utils.", Image::IconHelpNormal},
              {"Logout", kCommand, 0x20001, "- Shut down ZAQ Utils.", Image::LogoutNormal}});
  ExpectRows(*Keep(OptionMenu::Create(theme_->GetLauncherMenu())),
             {{"Switch Theme", kCommand, 0x20002, "", Image::ThemeNormal},
              {"General", kCommand, 0x20001, "", Image::OptionNormal2},
              {"Appearance", kCommand, 0x20003, "", Image::AppearanceNormal},
              {"Graphics", kCommand, 0x20004, "", Image::GraphicsNormal},
              {"Sounds", kCommand, 0x20005, "", Image::SoundNormal},
              {"Plug-ins", 0x1000003, 0x20006, "", Image::AddNormal2}});
  ExpectRows(*Keep(HelpMenu::Create(theme_->GetLauncherMenu())),
             {{"User Guide", kCommand, 0x20001, "", Image::GuideNormal},
              {"About", kCommand, 0x20002, "", Image::IconHelpNormal}});
  PluginMenu* plugins = Keep(PluginMenu::Create(theme_->GetLauncherMenu()));
  ASSERT_TRUE(plugins->ShowAt(Point{300, 300})) << "rows are made at each showing";
  // This test starts no plug-in manager, so the fixed first row is the only one.
  ExpectRows(*plugins, {{"Manage Plug-ins", kCommand, 0x20001, "", Image::OptionNormal}});
}

TEST_F(BuiltInMenusTest, CommandsReachThePreferencesTheThemeChooserAndLogoutClosesTheLauncher) {
  WithLauncher();
  OptionMenu* options = Keep(OptionMenu::Create(theme_->GetLauncherMenu()));
  // 0x20002 is left out because it opens the theme chooser, tested below. The five others ask for
  // the preference pages 0 to 4 in this order.
  for (int id : {0x20001, 0x20003, 0x20004, 0x20005, 0x20006}) options->OnCommand(id);
  PluginMenu* plugins = Keep(PluginMenu::Create(theme_->GetLauncherMenu()));
  plugins->OnCommand(PluginMenu::MANAGE);
  // Page 4 comes twice: once from the option menu's Plug-ins command 0x20006 and once from Manage
  // Plug-ins.
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"ShowPreference 0", "ShowPreference 1", "ShowPreference 2",
                                                      "ShowPreference 3", "ShowPreference 4", "ShowPreference 4"}));
  // One hide for each of the six commands above, and no showing again in between.
  EXPECT_EQ(launcher_.shows, std::vector<bool>(6, false)) << "the launcher hides for each";
  // This sends a seventh command, so it has to stay behind the comparisons of the recorded calls.
  EXPECT_EQ(options->OnCommand(0x20001), 1) << "no edited row: nothing more to do";

  SettingMenu* settings = Keep(SettingMenu::Create(theme_->GetLauncherMenu()));
  settings->OnCommand(SettingMenu::LOGOUT);
  EXPECT_EQ(closes_, 1) << "Logout asks the launcher to close";

  shell_.chooserOpens = false;
  // Started only for this last part, because the chooser runs through the manager's shell while
  // the commands above need just the fakes.
  WithUIManager();
  options->OnCommand(OptionMenu::SWITCH_THEME);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "RunThemeChooser"), 1) << "the theme chooser";
  WithoutUIManager();
}

TEST_F(BuiltInMenusTest, AboutOpensTheAboutBox) {
  // Ends the first modal dialog it finds and keeps its title.
  struct Closer : wxTimer {
    // Runs inside the dialog's own event loop: OnCommand does not return before the modal box has
    // ended, so the test could not close it from outside.
    void Notify() override {
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
          // The title is copied before the dialog ends, as the box may be gone when OnCommand
          // returns.
          title = dialog->GetTitle().ToStdString();
          dialog->EndModal(wxID_OK);
        }
    }
    std::string title;
  } closer;
  // A repeating timer, so a tick that comes before the box is up does no harm; the next one tries
  // again.
  closer.Start(50);
  HelpMenu* help = Keep(HelpMenu::Create(theme_->GetLauncherMenu()));
  help->OnCommand(HelpMenu::ABOUT);
  closer.Stop();
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix.
  // Had no box come up, the title would be empty and the check would fail.
  EXPECT_EQ(closer.title.rfind("About", 0), 0u) << closer.title;
}

TEST_F(BuiltInMenusTest, RowsOfMenuTypesOpenTheirMenusBeside) {
  SettingMenu* settings = Keep(SettingMenu::Create(theme_->GetLauncherMenu()));
  ASSERT_TRUE(settings->ShowAt(Point{300, 400}));
  At(1000);
  // Row 0 is Option. Selecting it makes the sub-menu, which the item then hands out through
  // GetMenu.
  ASSERT_EQ(settings->GetItem(0)->Select(true), Helvar::S_OK);
  auto* options = dynamic_cast<OptionMenu*>(settings->GetItem(0)->GetMenu());
  ASSERT_TRUE(options);
  At(2000);
  ASSERT_TRUE(options->GetWindow()->IsShown());
  // Row 5 is Plug-ins, so a third menu opens from the second while both stay open.
  ASSERT_EQ(options->GetItem(5)->Select(true), Helvar::S_OK);
  auto* plugins = dynamic_cast<PluginMenu*>(options->GetItem(5)->GetMenu());
  ASSERT_TRUE(plugins) << "Plug-ins opens the plug-in menu";
  EXPECT_TRUE(plugins->GetWindow()->IsShown());
  Point at;
  plugins->GetWindow()->GetPosition(at);
  Point beside;
  options->GetWindow()->GetPosition(beside);
  // Measured from left edge to left edge: an option menu at x 472 puts the plug-in menu at 644.
  EXPECT_EQ(at.x, beside.x + 182 - 10);
  // The Plug-ins row also has the command id 0x20006, which would ask for preference page 4; an
  // empty record proves that selecting the row did not send it.
  EXPECT_TRUE(dialogs_.calls.empty()) << "opening is no command";
  // Row 1 is Help, selected while the branch under Option is still open.
  ASSERT_EQ(settings->GetItem(1)->Select(true), Helvar::S_OK);
  EXPECT_TRUE(dynamic_cast<HelpMenu*>(settings->GetItem(1)->GetMenu()));
}

}  // namespace
}  // namespace zaq

namespace zaq {
namespace {

// The plug-in menu over three fixture plug-ins in the theme's folder: "a"
// running, "b" stopped (its settings cannot open, so its tray shows), "c"
// running with settings that close at once.
class PluginMenuTest : public BuiltInMenusTest {
 protected:
  void SetUp() override {
    BuiltInMenusTest::SetUp();
    // The tests address the plug-ins by position, so they rely on the manager listing them in this
    // order: a is 0, b is 1 and c is 2.
    for (const auto& [name, module] : {std::pair<const char*, const char*>{"a", HLV_FIXTURE_GOOD},
                                       {"b", HLV_FIXTURE_STUBBORN},
                                       {"c", HLV_FIXTURE_SETTLED}}) {
      const std::filesystem::path folder = std::filesystem::path(folder_.Path()) / "Plugins" / name;
      std::filesystem::create_directories(folder);
      // Each fixture module takes the same file name and is told apart by its folder.
      std::filesystem::copy_file(module, folder / "addon64.so");
    }
    // The manager's stored states are later read from plugin.xml in this folder.
    std::filesystem::create_directories(std::filesystem::path(folder_.Path()) / "Configs");
    ASSERT_TRUE(Helvar::PluginManager::Initial(folder_.WxPath()));
    Helvar::PluginManager& manager = *Helvar::PluginManager::GetInstance();
    manager.Startup();
    ASSERT_EQ(manager.GetPluginList().size(), 3u);
    // Only the first and the third are switched on, which leaves b as the stopped one.
    ASSERT_TRUE(manager.EnablePlugin(manager.GetPluginList()[0], true));
    ASSERT_TRUE(manager.EnablePlugin(manager.GetPluginList()[2], true));
    menu_ = Keep(PluginMenu::Create(theme_->GetLauncherMenu()));
    ASSERT_TRUE(menu_->ShowAt(Point{300, 300}));
    At(1000);
  }
  void TearDown() override {
    // The menus end before the manager whose plug-ins their rows stand for. The list is then
    // emptied, or the base TearDown would destroy the same menus a second time.
    for (ListMenu* menu : menus_) menu->Destroy();
    menus_.clear();
    Helvar::PluginManager::Cleanup();
    BuiltInMenusTest::TearDown();
  }

  PluginMenu* menu_ = nullptr;
};

TEST_F(PluginMenuTest, ARowPerPluginOpensItsSettingsItsTrayOrHidesTheLauncher) {
  // The icon tells the state: RunNormal for the two running plug-ins, RemoveNormal for the stopped
  // one. The rows have type 0 and the id -1, being neither commands nor sub-menus.
  ExpectRows(*menu_, {{"Manage Plug-ins", 0x1000000, 0x20001, "", Image::OptionNormal},
                      {"Fixture good", 0, -1, "", Image::RunNormal},
                      {"Fixture stubborn", 0, -1, "", Image::RemoveNormal},
                      {"Fixture settled", 0, -1, "", Image::RunNormal}});
  // Row 0 is Manage Plug-ins, so the plug-in at position n of the list stands in row n + 1.
  ItemBase* running = menu_->GetItem(1);
  ItemBase* stopped = menu_->GetItem(2);

  // The running one opens its settings (the fixture answers 1): no tray,
  // nothing stays selected.
  EXPECT_NE(running->Select(true), Helvar::S_OK);
  EXPECT_EQ(menu_->GetEditing(), nullptr);
  EXPECT_EQ(menu_->GetSelection(), nullptr);

  // The stopped one has no settings: its tray shows.
  EXPECT_NE(stopped->Select(true), Helvar::S_OK);
  // Select reports no success although the tray opens, because the row is being edited and not
  // selected.
  ASSERT_EQ(menu_->GetEditing(), stopped);
  ASSERT_TRUE(menu_->GetTray());
  const int ids[] = {PluginMenu::MODIFY, PluginMenu::ENABLE, PluginMenu::HELP, PluginMenu::DISABLE};
  for (int id : ids) EXPECT_TRUE(menu_->GetTray()->FindButton(id)) << std::hex << id;

  // Disable and Help answer 1 and are tried first; Modify has to come last, since it ends the
  // editing that the others need.
  EXPECT_EQ(menu_->OnCommand(PluginMenu::DISABLE), 1) << "already stopped: nothing asked";
  EXPECT_EQ(menu_->GetEditing(), stopped);
  EXPECT_EQ(menu_->OnCommand(PluginMenu::HELP), 1) << "no document";
  menu_->OnCommand(PluginMenu::MODIFY);
  EXPECT_EQ(dialogs_.calls, std::vector<std::string>{"ShowPluginInfo"});
  EXPECT_EQ(menu_->GetEditing(), nullptr) << "the command ends the editing";

  // Settings that close at once: the launcher hides.
  WithLauncher();
  EXPECT_NE(menu_->GetItem(3)->Select(true), Helvar::S_OK);
  // Exactly one entry: hidden once and not shown again.
  EXPECT_EQ(launcher_.shows, std::vector<bool>{false});
  EXPECT_EQ(menu_->GetEditing(), nullptr);
}

// A German catalog "ui" compiled at test time: a translation that keeps the
// msgid's conversions, and one whose "%s %s" would read past the argument.
void InstallCatalog(const std::string& root) {
  // The catalog loader looks for a language's file under its prefix in this folder layout.
  std::filesystem::create_directories(root + "/de/LC_MESSAGES");
  // The entry with the empty msgid is the catalog's header; its charset tells how the texts below
  // are encoded.
  std::ofstream(root + "/ui.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                    "msgid \"Enable plug-in [ %s ] ?\"\nmsgstr \"Plug-in [ %s ] einschalten?\"\n\n"
                                    "msgid \"Disable plug-in [ %s ] ?\"\nmsgstr \"%s %s ausschalten?\"\n";
  // Needs msgfmt on the machine. The path is put between single quotes for the shell, so it must
  // not contain one.
  ASSERT_EQ(std::system(("msgfmt -o '" + root + "/de/LC_MESSAGES/ui.mo' '" + root + "/ui.po'").c_str()), 0);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(root));
  auto* translations = new wxTranslations;
  translations->SetLanguage("de");
  // Takes ownership of the object, so it is not deleted here.
  wxTranslations::Set(translations);
  ASSERT_TRUE(translations->AddCatalog("ui"));
}

// A box that answers Yes as soon as it runs; the test destroys it.
Helvar::UI::Window* g_yesBox = nullptr;
// The shell calls this through a plain function pointer that can capture nothing, so the box
// reaches the test by way of a global.
Helvar::UI::Window* YesBox() {
  Helvar::UI::Window*& box = g_yesBox;
  box = Helvar::UI::Window::CreateInstance(nullptr, Point{10, 10}, Helvar::UI::Size{120, 80}, L"Box", &HLV_MODULE);
  box->AddRef();  // the test's own, past the UI manager's release
  struct Answer : wxTimer {
    void Notify() override { box->EndModal(5103); }
  };
  // Static, because the timer has to outlive this function: a local one would be destroyed, and so
  // stopped, before its 50 ms are over.
  static Answer answer;
  answer.StartOnce(50);
  return box;
}

TEST_F(PluginMenuTest, DisablingAsksThenStoresTheStateAndSwitchesTheIcons) {
  shell_.makeBox = &YesBox;
  WithUIManager();

  ItemBase* running = menu_->GetItem(1);
  // Edits the row directly: selecting a running plug-in would open its settings, and Disable works
  // on the edited row.
  ASSERT_EQ(running->Edit(true), Helvar::S_OK);
  menu_->OnCommand(PluginMenu::DISABLE);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "CreateMessageBox 33802"), 1);
  Helvar::PluginManager& manager = *Helvar::PluginManager::GetInstance();
  const std::string key = manager.GetPluginUID(manager.GetPluginList()[0]).ToStdString();
  // Reads the file on disk with a separate program, so the check does not depend on what the
  // manager holds in memory.
  std::string state = hlv::platform::testing::ProgramOutput(
      {"xmllint", "--xpath", "string(//config[@catalog='State']/property[@key='" + key + "']/@value)",
       folder_.Path() + "/Configs/plugin.xml"});
  // Drops the line end that follows the value in the output: "0" and a newline become "0".
  EXPECT_EQ(state.substr(0, state.find('\n')), "0") << "stored as stopped";
  EXPECT_FALSE(Helvar::PrivateIsPluginEnabled(manager.GetPluginList()[0]));
  // The same item as before the command, so its icon has changed without the menu being shown
  // again.
  EXPECT_EQ(running->GetIcon(Helvar::UI::IconLoader::NORMAL, Helvar::UI::Bitmap()).GetPixels(),
            theme_->GetImage(Image::RemoveNormal).GetPixels());

  // Done before the manager is cleaned up; the box is null if the question was never asked.
  if (g_yesBox) g_yesBox->Destroy();
  WithoutUIManager();
}

// Needs no fixture, since Question is static and works on texts alone.
TEST(PluginMenuQuestion, ACatalogsTextIsUsedOnlyWhenItReadsTheSameArguments) {
  TempFolder catalog;
  InstallCatalog(catalog.path());
  EXPECT_EQ(PluginMenu::Question(true, "Fixture good"), "Plug-in [ Fixture good ] einschalten?");
  // The German text has two conversions where the English one has a single name to fill in, so the
  // English question is used.
  EXPECT_EQ(PluginMenu::Question(false, "Fixture good"), "Disable plug-in [ Fixture good ] ?")
      << "\"%s %s\" would read past the name";
  // Deletes the installed translations, so later tests in this process see the English texts
  // again.
  wxTranslations::Set(nullptr);
}

}  // namespace
}  // namespace zaq
