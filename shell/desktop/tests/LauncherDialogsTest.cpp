// Windows opened over the shown launcher, in 2D and 3D, on a private display
// with a window manager (rows run with and without a compositor): the about
// box, a file chooser, a dialog of one of the launcher's lists with the box
// it shows, and a box. Each lies above every window of the launcher in the
// server's stacking order, shows on the screen (its light colour where the
// launcher's windows are dark) and takes a click. The launcher's windows
// stand in as dark windows of its levels: a list (1100), and a connector
// (1101) laid across the list.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/aboutdlg.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/sizer.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
#include "helvar/Core.h"
#include "helvar/ui/BoxBase.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/tests/XSession.h"
#include "shell/desktop/tests/LauncherFixture.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI::test {
namespace {

using hlv::platform::testing::PlaceOf;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::ScreenBox;
using hlv::platform::testing::ServerStackingOrder;
using hlv::platform::testing::TakeScreenshot;
using hlv::platform::testing::WindowBox;

constexpr std::uint32_t kDark = 0x402040u;
constexpr std::uint32_t kBoxColour = 0xF0E0C0u;

// Runs the toolkit until `done` or the deadline: generous, as with every
// core busy a display's window manager and compositor may take long to
// restack and repaint.
template <class Done>
bool WaitUntil(Done done, double seconds = 60) {
  return hlv::platform::testing::PollUntil(done,
                                           [] {
                                             Pump();
                                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                           },
                                           seconds);
}

bool Light(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) >= 0xB0 && (rgb >> 8 & 0xFF) >= 0xB0 && (rgb & 0xFF) >= 0xB0; }

std::uint32_t ScreenAt(int x, int y) { return TakeScreenshot(x, y, 1, 1).At(0, 0); }

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void Click(int x, int y) {
  RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// A box of the launcher's boxes' level in one light colour, counting the
// clicks it takes.
class ColourBox final : public BoxBase {
 public:
  ColourBox() : BoxBase(nullptr, 20, 160, 20, Size{350, 200}, 2000) {
    Bitmap picture(350, 200);
    std::uint32_t* pixels = picture.GetPixels();
    for (int i = 0; i < 350 * 200; ++i) pixels[i] = 0xFF000000u | kBoxColour;
    SetBackground(picture);
  }
  void OnClick() override { ++clicks; }
  int clicks = 0;
};

struct Mode {
  const char* name;
  bool scene;
};

class LauncherDialogsTest : public LauncherFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  LauncherDialogsTest() : LauncherFixture(Clock::kReal) {}
  void SetUp() override {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
    // The program makes windows of its own before the launcher (the
    // overlays), hidden while the launcher is up: the toolkit's main window
    // is none a dialog could take as its owner.
    first_ = new wxFrame(nullptr, wxID_ANY, "first");
    LauncherFixture::SetUp();
    Helvar::test::MemoryConfig config;
    CoreSettings::Appearance::LaunchMode.Write(config, GetParam().scene);
    CoreSettings::Appearance::CameraBreath.Write(config, false);
    CoreSettings::Appearance::CameraFollowCursor.Write(config, false);
    launcher().Config(config);
    ASSERT_EQ(launcher().IsRenderMode(), GetParam().scene);
    list_ = DarkWindow(Point{140, 112}, Size{1000, 800}, 1100);
    connector_ = DarkWindow(Point{340, 212}, Size{600, 600}, 1101);
    launcher().ShowLauncher(true);
    ASSERT_TRUE(WaitUntil([&] { return launcher().IsShown() && launcher().GetState() == Launcher::IDLE; }));
    // Every window of the launcher is mapped and dark on the screen.
    ASSERT_TRUE(WaitUntil([&] {
      const auto order = ServerStackingOrder();
      for (const std::string& id : LauncherIds())
        if (PlaceOf(order, id) < 0) return false;
      return !Light(ScreenAt(345, 217));
    }));
  }
  void TearDown() override {
    for (Window* window : {connector_, list_})
      if (window) window->Destroy();
    LauncherFixture::TearDown();
    first_->Destroy();
  }

  Window* DarkWindow(Point at, Size size, int level) {
    Window* window = Window::CreateInstance(nullptr, at, size, L"launcher level", &HLV_MODULE);
    View* view = View::CreateInstance(Rect{0, 0, size.width, size.height}, L"dark", 0, nullptr, &HLV_MODULE);
    view->SetBackground(Color(kDark >> 16 & 0xFF, kDark >> 8 & 0xFF, kDark & 0xFF));
    window->SetContentView(view, true);
    view->Release();
    window->SetOrderZ(level);
    window->Show(true);
    return window;
  }
  std::vector<std::string> LauncherIds() {
    return {XId(launcher()), XId(*list_->GetImplWindow()), XId(*connector_->GetImplWindow())};
  }

  // The window `id` lies above every window of the launcher as the server
  // stacks them, and the screen shows its light colour at (x, y).
  void ExpectAboveAndShown(const std::string& what, const std::string& id, int x, int y) {
    std::string order;
    EXPECT_TRUE(WaitUntil([&] {
      const auto stacking = ServerStackingOrder();
      order.clear();
      bool above = PlaceOf(stacking, id) >= 0;
      for (const std::string& launcherId : LauncherIds()) {
        above = above && PlaceOf(stacking, id) > PlaceOf(stacking, launcherId);
        order += launcherId + "@" + std::to_string(PlaceOf(stacking, launcherId)) + " ";
      }
      return above;
    })) << what << " " << id << "@" << PlaceOf(ServerStackingOrder(), id) << " under the launcher's " << order;
    std::uint32_t pixel = 0;
    EXPECT_TRUE(WaitUntil([&] { return Light(pixel = ScreenAt(x, y)); }))
        << what << ": the screen shows " << std::hex << pixel << " at " << std::dec << x << "," << y;
  }

  // Shows `dialog` modally; once it is on the screen, `whileShown` runs
  // inside its loop. The dialog's answer.
  static int RunModal(wxDialog& dialog, const std::function<void()>& whileShown) {
    bool started = false;
    dialog.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
      event.Skip();
      if (!event.IsShown() || started) return;
      started = true;
      dialog.CallAfter([&] {
        whileShown();
        // The dialog closes by its own button only; a test that failed
        // before the click ends it.
        if (dialog.IsModal() && ::testing::Test::HasFailure()) dialog.EndModal(wxID_ABORT);
      });
    });
    return dialog.ShowModal();
  }

  // The dialog is above the launcher and shown; `meanwhile` runs (given
  // the dialog's X id and place), and then a click on the button `button`
  // (screen coordinates) ends the dialog with `answer`.
  void ExpectUsable(
      const std::string& what, wxDialog& dialog, const std::function<wxRect()>& button, int answer,
      const std::function<void(const std::string&, const ScreenBox&)>& meanwhile = [](const std::string&,
                                                                                      const ScreenBox&) {}) {
    const int result = RunModal(dialog, [&] {
      const std::string id = XId(dialog);
      ASSERT_TRUE(WaitUntil([&] { return WindowBox(id).width > 0; })) << what;
      const ScreenBox client = WindowBox(id);
      ExpectAboveAndShown(what, id, client.x + 3, client.y + 3);
      meanwhile(id, client);
      EXPECT_TRUE(WaitUntil([&] {
        if (!dialog.IsModal()) return true;
        const wxRect at = button();
        Click(at.x + at.width / 2, at.y + at.height / 2);
        return WaitUntil([&] { return !dialog.IsModal(); }, 2);
      })) << what << ": the click on its button did not reach it";
    });
    EXPECT_EQ(result, answer) << what;
  }

  wxFrame* first_ = nullptr;
  Window* list_ = nullptr;
  Window* connector_ = nullptr;
};

// Where a toolkit button is on the screen.
wxRect ScreenRectOf(wxWindow* button) { return button ? button->GetScreenRect() : wxRect(); }

// A button of a GTK dialog (the toolkit's file chooser) by its answer.
wxRect GtkButton(wxDialog& dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog.GetHandle()), response);
  GdkWindow* window = button ? gtk_widget_get_window(button) : nullptr;
  if (!window) return wxRect();
  GtkAllocation place;
  gtk_widget_get_allocation(button, &place);
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x + place.x, y + place.y, place.width, place.height);
}

TEST_P(LauncherDialogsTest, TheAboutBoxIsAboveTheLauncherShownAndTakesTheClickOnItsButton) {
  wxAboutDialogInfo info;
  info.SetName("ZAQ Utils");
  info.SetDescription("A launcher.");
  // The box the program shows, made as it makes it: without a parent.
  wxGenericAboutDialog box(info, nullptr);
  ExpectUsable("about box", box, [&] { return ScreenRectOf(box.FindWindow(wxID_OK)); }, wxID_OK);
}

TEST_P(LauncherDialogsTest, AFileChooserIsAboveTheLauncherShownAndTakesTheClickOnOpen) {
  const std::string file = folder.path() + "/picked.txt";
  std::ofstream(file) << "x";
  wxFileDialog chooser(nullptr, "Select a file", wxString::FromUTF8(folder.path()), "picked.txt", "*", wxFD_OPEN);
  ExpectUsable("file chooser", chooser, [&] { return GtkButton(chooser, GTK_RESPONSE_ACCEPT); }, wxID_OK);
  EXPECT_EQ(chooser.GetPath().ToStdString(), file);
}

// A list's dialog (the item dialog) shows a box that tells the user to
// press one of its controls: the box opens beside the dialog, and once it
// has gone no window of the launcher covers the dialog.
TEST_P(LauncherDialogsTest, AListsDialogStaysAboveTheLauncherAndItsBoxOpensBesideIt) {
  wxDialog dialog(GetParam().scene ? static_cast<wxWindow*>(&launcher()) : list_->GetImplWindow(), wxID_ANY,
                  "Icon Settings", wxDefaultPosition, wxSize(500, 420));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->AddStretchSpacer();
  sizer->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
  dialog.SetSizer(sizer);
  dialog.CentreOnScreen();
  const auto ok = [&] { return ScreenRectOf(dialog.FindWindow(wxID_OK)); };
  ExpectUsable("list's dialog", dialog, ok, wxID_OK, [&](const std::string& id, const ScreenBox& client) {
    // The box the dialog's OK shows when a path is missing.
    auto* box = new ColourBox;
    Window* boxWindow = box->GetWindow();
    ASSERT_NE(boxWindow, nullptr);
    boxWindow->Show(true);
    const std::string boxId = XId(*boxWindow->GetImplWindow());
    EXPECT_TRUE(WaitUntil([&] { return WindowBox(boxId).width == 350; }));
    EXPECT_FALSE(Overlap(WindowBox(boxId), client)) << "box " << WindowBox(boxId) << " over dialog " << client;
    const ScreenBox boxPlace = WindowBox(boxId);
    ExpectAboveAndShown("the dialog's box", boxId, boxPlace.x + 175, boxPlace.y + 100);
    box->DismissMessage(wxID_OK);
    box->Release();
    EXPECT_TRUE(WaitUntil([&] { return PlaceOf(ServerStackingOrder(), boxId) < 0 || WindowBox(boxId).width == 0; }));
    ExpectAboveAndShown("list's dialog after its box", id, client.x + 3, client.y + 3);
  });
}

TEST_P(LauncherDialogsTest, ABoxIsAboveTheLauncherShownAndTakesAClick) {
  auto* box = new ColourBox;
  Window* window = box->GetWindow();
  ASSERT_NE(window, nullptr);
  window->Show(true);
  const std::string id = XId(*window->GetImplWindow());
  ASSERT_TRUE(WaitUntil([&] { return WindowBox(id).width == 350 && WindowBox(id).height == 200; }));
  const ScreenBox place = WindowBox(id);
  ExpectAboveAndShown("box", id, place.x + 175, place.y + 100);
  EXPECT_TRUE(WaitUntil([&] {
    Click(place.x + 175, place.y + 100);
    return WaitUntil([&] { return box->clicks > 0; }, 2);
  })) << "the click did not reach the box";
  box->DismissMessage(wxID_OK);
  box->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, LauncherDialogsTest, ::testing::Values(Mode{"Layered2D", false}, Mode{"Scene3D", true}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Helvar::UI::test
