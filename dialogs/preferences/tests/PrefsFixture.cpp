/*
 * Runs the real preferences frame against a real core, and works it from outside as a user would.
 * StartCore() writes the settings files and starts the core, Open() shows the frame, and the click
 * helpers send pointer events through xdotool until a condition holds. No main loop runs during a
 * test, so each wait goes through Pump(), which turns the toolkit's loop between looks. Results
 * are read from the saved files with xmllint. TearDown() destroys the windows before it stops the
 * core.
 */
#include "dialogs/preferences/tests/PrefsFixture.h"

#include <gtk/gtk.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/panel.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "helvar/Core.h"
#include "helvar/ui/UIManager.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace testing {

using hlv::platform::testing::PollUntil;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::SearchWindows;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ClientArea;
using hlv::platform::testing::ScreenMatchesReference;
using hlv::platform::testing::Settle;

// HLV_PREFS_ROOT must be set before a test runs, as a std::string cannot be made from a null
// pointer.
std::string PrefsTest::Root() { return std::getenv("HLV_PREFS_ROOT"); }
std::string PrefsTest::Program() { return Root() + "/program"; }
std::string PrefsTest::Configs() { return Program() + "/Configs"; }

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// file is complete on return. Folders are not created, and a failure goes unreported.
void PrefsTest::WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file that is missing or cannot be opened reads as an empty string.
std::string PrefsTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool PrefsTest::Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Names and values are inserted without escaping, so they must already be valid inside XML.
// `extra` goes in as it is, just before the closing tag.
std::string PrefsTest::SettingsXml(const std::map<std::string, std::map<std::string, std::string>>& catalogs,
                                   const std::string& extra) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n";
  for (const auto& [catalog, keys] : catalogs) {
    xml += "  <config catalog=\"" + catalog + "\">\n";
    // A value that begins with "<value>" becomes the content of the property; "7" becomes
    // value="7" instead.
    for (const auto& [key, value] : keys)
      xml += value.rfind("<value>", 0) == 0 ? "    <property key=\"" + key + "\">" + value + "</property>\n"
                                            : "    <property key=\"" + key + "\" value=\"" + value + "\"/>\n";
    xml += "  </config>\n";
  }
  return xml + extra + "</configuration>\n";
}

void PrefsTest::StartCore(const std::map<std::string, std::string>& files) {
  // Written first, because the core is to read these files as it starts.
  for (const auto& [name, text] : files) WriteFile(Configs() + "/" + name, text);
  Core::SetHostInfo(L"ZAQ Utils", L"Test Version", L"1.2.3.4", {1, 2, 3, 4});
  wxCmdLineParser parser;
  parser.SetCmdLine(wxString());
  Core::InitCommandLine(parser);
  ASSERT_EQ(parser.Parse(false), 0);
  // Both sets of steps are in place before Initial(). `shell_` is passed by address and stays in
  // use until StopCore() takes it back.
  UIManager::SetShellSteps(&shell_);
  Core::SetUIManagerSteps(&UIManager::CoreSteps());
  ASSERT_TRUE(Core::Initial(parser, Core::NO_UPDATE_CHECK | Core::NO_BOOT_ANIMATION | Core::NO_SPLASH |
                                        Core::NO_VERBOSE_REDIRECT));
  Core::GetInstance()->Startup();
}

void PrefsTest::StopCore() {
  // Makes a second call harmless, so a test may stop the core itself and still go through
  // TearDown().
  if (!Core::GetInstance()) return;
  Core::GetInstance()->Shutdown();
  Core::Cleanup();
  UIManager::SetShellSteps(nullptr);
  Core::SetUIManagerSteps(nullptr);
}

void PrefsTest::TearDown() {
  // Destroy() on a frame just queues it; the deletion comes with idle processing. Pump() therefore
  // has to run until the list is empty, while the core the windows may use still exists.
  for (wxWindow* window : wxTopLevelWindows) window->Destroy();
  Pump([] { return wxTopLevelWindows.empty(); }, 5);
  StopCore();
}

namespace {

// One turn of the toolkit's loop, idle handlers included, then a short pause.
void Turn() {
  Settle();
  // wxWidgets deletes queued windows during idle processing. Without this call a destroyed frame
  // would stay in wxTopLevelWindows and the wait in TearDown() would run out.
  if (wxTheApp) wxTheApp->ProcessIdle();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

bool PrefsTest::Pump(const std::function<bool()>& done, double seconds) { return PollUntil(done, Turn, seconds); }

// The frame belongs to the toolkit and is deleted after it closes, so callers must not delete it
// or use the pointer after Save.
PreferenceFrame* PrefsTest::Open(int panel, wxWindow* parent) {
  auto* frame = new PreferenceFrame(parent, static_cast<PREF_PANEL::ID>(panel));
  frame->Show(true);
  // Asks both sides: the toolkit must count the frame as shown and the X server must list a
  // visible window with its title. Clicks sent earlier could miss it.
  EXPECT_TRUE(Pump([&] {
    return frame->IsShownOnScreen() &&
           !SearchWindows({"--onlyvisible", "--name", "^Preferences - ZAQ Utils$"}).empty();
  }));
  // The condition is never true, so this simply turns the loop for 0.3 seconds to let late layout
  // and painting finish.
  Pump([] { return false; }, 0.3);
  return frame;
}

// Gives the first shown panel under ID_PANEL_BASE, passing over children that are not panels, or
// null when there is none.
wxWindow* PrefsTest::ShownPanel(wxWindow* frame) {
  wxWindow* base = wxWindow::FindWindowByName("ID_PANEL_BASE", frame);
  if (!base) return nullptr;
  for (wxWindow* child : base->GetChildren())
    if (child->IsShown() && dynamic_cast<wxPanel*>(child)) return child;
  return nullptr;
}

wxString PrefsTest::ShownPage(wxWindow* frame) {
  wxWindow* page = ShownPanel(frame);
  wxWindow* title = page ? wxWindow::FindWindowByName("ID_STATICTEXT_TITLE", page) : nullptr;
  // No page or no title gives an empty string, so callers can poll this during a switch without a
  // null check.
  return title ? title->GetLabel() : wxString();
}

// The condition is tested before each click, so nothing is clicked when it already holds.
// Otherwise up to five clicks are made, each given 3 seconds. `done` must become true from a
// single click, or a toggle would be switched back by the next one.
bool PrefsTest::ClickUntil(wxWindow* window, const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
    // Read anew for each attempt, as the window may have moved since the last one.
    const wxRect box = window->GetScreenRect();
    const wxPoint middle(box.x + box.width / 2, box.y + box.height / 2);
    RunProgram({"xdotool", "mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", "1"});
    if (Pump(done, 3)) return true;
  }
  return done();
}

bool PrefsTest::ClickToolUntil(wxToolBar* bar, int id, const std::function<bool()>& done) {
  // The toolkit's tool bar cannot say where a tool is; its GTK item can
  // (the bar's handle is a box around the GTK tool bar).
  GtkWidget* toolbar = bar->GetHandle();
  if (GTK_IS_BIN(toolbar)) toolbar = gtk_bin_get_child(GTK_BIN(toolbar));
  if (!GTK_IS_TOOLBAR(toolbar)) return false;
  GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), bar->GetToolPos(id));
  // An identifier that is not on the bar has no item and ends in false, with no click sent to some
  // other place.
  if (!item) return false;
  for (int attempt = 0; attempt < 5 && !done(); ++attempt) {
    GtkAllocation box;
    gtk_widget_get_allocation(GTK_WIDGET(item), &box);
    int x = 0, y = 0;
    // The allocation is relative to the GDK window, so the window's origin on the screen is added.
    // With origin 200, box.x 40 and width 30 the click lands at x = 200 + 40 + 15 = 255.
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(item)), &x, &y);
    RunProgram({"xdotool", "mousemove", std::to_string(x + box.x + box.width / 2),
                std::to_string(y + box.y + box.height / 2), "click", "1"});
    if (Pump(done, 3)) return true;
  }
  return done();
}

bool PrefsTest::SelectRow(wxListCtrl* list, long row) {
  const auto selected = [&] { return list->GetItemState(row, wxLIST_STATE_SELECTED) != 0; };
  // A row scrolled out of view has no place on the screen that could be clicked.
  list->EnsureVisible(row);
  for (int attempt = 0; attempt < 5 && !selected(); ++attempt) {
    wxRect box;
    list->GetItemRect(row, box);
    // Aims 20 pixels in from the row's left edge and not at its middle, which may lie outside the
    // view when the columns are wider than the list.
    const wxPoint middle = list->ClientToScreen(wxPoint(box.x + 20, box.y + box.height / 2));
    RunProgram({"xdotool", "mousemove", std::to_string(middle.x), std::to_string(middle.y), "click", "1"});
    Pump(selected, 3);
  }
  return selected();
}

wxToolBar* PrefsTest::Commands(wxWindow* frame) { return Find<wxToolBar>("ID_TOOLBAR_TOP", frame); }
wxToolBar* PrefsTest::Selectors(wxWindow* frame) { return Find<wxToolBar>("ID_TOOLBAR_BOTTOM", frame); }

// The label must match exactly. Without a match the result is wxID_NONE, which ClickToolUntil()
// turns into false.
int PrefsTest::ToolId(wxToolBar* bar, const wxString& label) {
  for (size_t n = 0; n < bar->GetToolsCount(); ++n) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(n));
    if (tool->GetLabel() == label) return tool->GetId();
  }
  return wxID_NONE;
}

// A closed frame stays in the list until idle processing deletes it. Leaving out windows that are
// being deleted lets a wait end as soon as the frame has closed.
bool PrefsTest::FrameOpen(const wxString& title) {
  for (wxWindow* window : wxTopLevelWindows)
    if (window->GetLabel() == title && !window->IsBeingDeleted()) return true;
  return false;
}

void PrefsTest::OnAFullDisk(const std::function<void()>& action) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
  // the write fail with an error that the code under test can handle.
  signal(SIGXFSZ, SIG_IGN);
  // Just the soft limit drops to 0. A lowered hard limit could not be raised again without
  // privileges. The limit holds for the whole process, so `action` has to return normally for it
  // to be lifted.
  const rlimit full{0, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  action();
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_DFL);
}

std::string PrefsTest::XPath(const std::string& file, const std::string& expression) {
  std::string value = ProgramOutput({"xmllint", "--xpath", expression, file});
  // Drops the one line end that xmllint prints after the result.
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::string PrefsTest::Stored(const std::string& file, const std::string& catalog, const std::string& key) {
  const std::string path = "/configuration/config[@catalog='" + catalog + "']/property[@key='" + key + "']";
  // Absent and duplicate properties both count as missing. A property without a value attribute
  // passes this test and gives an empty string.
  if (XPath(file, "count(" + path + ")") != "1") return "<missing>";
  return XPath(file, "string(" + path + "/@value)");
}

std::string PrefsTest::Sha256(const std::string& path) {
  const std::string line = ProgramOutput({"sha256sum", path});
  // sha256sum prints the digest, then a space and the name. With no output at all the result is an
  // empty string.
  return line.substr(0, line.find(' '));
}

::testing::AssertionResult PrefsTest::LooksLike(wxWindow* window, const std::string& name) {
  // The pointer off every control, which would show its hover look.
  RunProgram({"xdotool", "mousemove", "0", "0"});
  // The area is passed as a function and not as a fixed rectangle, and Turn keeps the window
  // painting while the screen is compared.
  return ScreenMatchesReference([&] { return ClientArea(*window); },
                                "dialogs/preferences/tests/references/" + name + ".png", "10%", 0.01, Turn);
}

}  // namespace testing
}  // namespace Helvar
