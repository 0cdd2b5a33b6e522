/*
 * Puts a fixture theme on disk, drives the real X pointer with xdotool and polls the toolkit's
 * loop, so the dialogs under test answer true input events. Clicks go through PointerTo, which
 * turns window coordinates into screen ones, and a second xdotool call then presses the button
 * wherever the pointer stands. ClickUntil and SelectListItem wrap such clicks in steps that return
 * true once the wanted state holds. LoopSteps runs steps from a timer inside a modal loop;
 * TurnUntil can poll the same steps where the test turns the loop itself.
 */
#include "ItemTestSupport.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/toplevel.h>
#include <wx/translation.h>

#include "helvar/Core.h"
#include "platform/window/tests/XSession.h"

namespace Helvar::testing {

namespace {

// Counted for each step anew, not for the whole sequence. The failure text in Notify spells the 20
// out, so change both together.
constexpr auto kStepLimit = std::chrono::seconds(20);

UI::Bitmap Plain(int width, int height, std::uint32_t argb) {
  UI::Bitmap bitmap(width, height);
  std::uint32_t* pixels = bitmap.GetPixels();
  for (int i = 0; i < width * height; ++i) pixels[i] = argb;
  return bitmap;
}

void Xdotool(const std::string& arguments) {
  // A failed assertion returns from this helper only; the calling test is marked failed but runs
  // on.
  ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()), 0) << arguments;
}

// The program's name in titles, and the English catalog of the settings
// dialogs (whose filters and wording the tests read).
class ItemEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Core::SetHostInfo(L"ZAQ Utils", L"test", L"0.0.0.0", VERSION{0, 0, 0, 0});
    if (const char* program = std::getenv("HLV_PROGRAM_DIR")) {
      wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(program) + "/Locales");
      auto* translations = new wxTranslations;
      translations->SetLanguage(wxLANGUAGE_ENGLISH_US);
      translations->AddCatalog("std");
      // The toolkit takes ownership of the object, so nothing here deletes it.
      wxTranslations::Set(translations);
    }
  }
};

// Registered while statics are initialised, so SetUp runs before the first test; gtest owns and
// deletes the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ItemEnvironment);

}  // namespace

FixtureTheme::FixtureTheme() {
  char pattern[] = "/tmp/hlv-item-XXXXXX";
  // mkdtemp writes the chosen name over the X's, which is why the pattern is a local array and not
  // a literal.
  root = mkdtemp(pattern);
  const std::string script = std::string(std::getenv("HLV_SOURCE_DIR")) + "/dialogs/item/tests/make_fixture_theme.py";
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + root).c_str()), 0);
  config.name = "icon";
  config.path = wxString::FromUTF8(root);
  config.folder = "./Images/icon/";
  // The three widths differ so that a test can tell the state shown from the bitmap's width alone.
  config.background[0] = Plain(48, 40, 0xFF404040);
  config.background[1] = Plain(40, 40, 0xFF808080);
  config.background[2] = Plain(36, 36, 0xFFC0C0C0);
  config.icon[0] = Plain(8, 8, 0xFF00FFFF);
  config.icon[1] = Plain(8, 8, 0xFFFF00FF);
  config.icon[2] = Plain(8, 8, 0xFFFFFFFF);
  config.size = UI::Size{24, 24};
  config.offset = UI::Point{2, -1};
}

FixtureTheme::~FixtureTheme() { wxFileName::Rmdir(wxString::FromUTF8(root), wxPATH_RMDIR_RECURSIVE); }

std::uint32_t PixelAt(const UI::Bitmap& bitmap, int x, int y) {
  // Rows are stored bottom-up. In a 48 x 40 bitmap, (14, 7) lies in stored row 40 - 1 - 7 = 32, at
  // index 32 * 48 + 14 = 1550.
  return bitmap.GetPixels()[(bitmap.GetHeight() - 1 - y) * bitmap.GetWidth() + x];
}

void PointerTo(wxWindow* window, const wxPoint& at) {
  const wxPoint screen = window->ClientToScreen(at);
  Xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
}

void ClickOn(wxWindow* window, int button) {
  const wxSize size = window->GetSize();
  PointerTo(window, wxPoint(size.x / 2, size.y / 2));
  Xdotool("click " + std::to_string(button));
}

void ClickAt(wxWindow* window, const wxPoint& at) {
  PointerTo(window, at);
  Xdotool("click 1");
}

void DoubleClickOn(wxWindow* window, const wxPoint& offset) {
  PointerTo(window, offset);
  // Both clicks come from one xdotool run, so starting a process does not widen the gap between
  // them.
  Xdotool("click --repeat 2 --delay 80 1");
}

LoopSteps::LoopSteps(std::deque<std::function<bool()>> steps)
    : steps_(std::move(steps)), stepStart_(std::chrono::steady_clock::now()) {
  // The first step's time limit already runs from construction, so time spent before the loop
  // turns counts against it.
  Start(50);
}

void LoopSteps::Notify() {
  if (steps_.empty()) {
    Stop();
    return;
  }
  if (steps_.front()()) {
    // At most one step completes per tick, which leaves the loop a chance to handle what it caused
    // before the next is tried.
    steps_.pop_front();
    stepStart_ = std::chrono::steady_clock::now();
    return;
  }
  if (std::chrono::steady_clock::now() - stepStart_ < kStepLimit) return;
  ADD_FAILURE() << "a step did not hold within 20 s; " << steps_.size() << " left";
  // Done() is true after a timeout too; only the recorded failure tells the two apart.
  steps_.clear();
  Stop();
  // Without this the test would stay inside ShowModal, as no step is left to close the dialog.
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}

std::function<bool()> ClickUntil(std::function<wxWindow*()> window, std::function<bool()> effect) {
  // Shared, because the closure is const and std::function may copy it; every copy then sees the
  // same last click.
  auto last = std::make_shared<std::chrono::steady_clock::time_point>();
  return [=] {
    // Checked before the window is looked up, so a click that closes its own window still counts
    // as done.
    if (effect()) return true;
    wxWindow* target = window();
    const auto now = std::chrono::steady_clock::now();
    if (target && target->IsShownOnScreen() && now - *last > std::chrono::milliseconds(1500)) {
      *last = now;
      ClickOn(target);
    }
    return false;
  };
}

std::function<bool()> SelectListItem(std::function<wxListCtrl*()> list, long index) {
  auto last = std::make_shared<std::chrono::steady_clock::time_point>();
  return [=] {
    wxListCtrl* target = list();
    // A list that fills while it shows may not have the row yet.
    if (!target || !target->IsShownOnScreen() || index < 0 || index >= target->GetItemCount()) return false;
    if (target->GetItemState(index, wxLIST_STATE_SELECTED) != 0) return true;
    const auto now = std::chrono::steady_clock::now();
    wxRect item;
    // A row without a rectangle leaves the last click time alone, so the next try may click at
    // once.
    if (now - *last > std::chrono::milliseconds(1500) && target->GetItemRect(index, item, wxLIST_RECT_ICON)) {
      *last = now;
      ClickAt(target, item.GetPosition() + item.GetSize() / 2);
    }
    return false;
  };
}

void Turn() {
  hlv::platform::testing::Settle();
  wxMilliSleep(20);
}

bool TurnUntil(const std::function<bool()>& done) { return hlv::platform::testing::PollUntil(done, Turn, 20.0); }

}  // namespace Helvar::testing
