// The preview of a picture opened from the launcher, on a 1920 x 1080
// display: its size and place, its opening, the wheel's zoom, a click that
// closes it and a drag that does not, the launcher's hide closing it (also
// while it opens), a large picture decoded off the UI thread at the size it
// is shown (and dropped when the launcher hid meanwhile), and the filter
// declining what it does not show.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/IExecute.h"
#include "helvar/ObjectFactory.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/preview/ImageActionFilter.h"
#include "plugins/imagewidget/preview/PreviewOpening.h"
#include "plugins/imagewidget/preview/PreviewWindow.h"
#include "plugins/imagewidget/tests/PictureFolder.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace {

using namespace ImageWidget;
using namespace Helvar;
using Helvar::UI::Point;
using Helvar::UI::Size;

std::uint32_t g_clock = 1000;
std::uint32_t Clock() { return g_clock; }

constexpr UINT kLeftButtonUp = 514;
constexpr UINT kWheel = 522;

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    uiObjects_ = g_module.uiObjects.load();
    wxTheApp->Bind(wxEVT_IDLE, &UI::Window::HandleIdle);
    UI::SetAnimatorTickSource(&Clock);
    g_clock = 1000;
    timer_ = new UI::AnimatorTimer;
    ASSERT_FALSE(PictureFolder::Get().empty());
  }
  void TearDown() override {
    if (preview_) {
      // A preview that did not close goes as in the program, where its
      // window is a child of the launcher's root: destroyed with the root.
      // Without that it and its window would hold each other for good.
      if (UI::Window* window = preview_->GetWindow()) {
        window->AddRef();
        window->Destroy();
      }
      preview_->Release();
    }
    UI::test::Pump();
    delete timer_;
    UI::SetAnimatorTickSource(nullptr);
    wxTheApp->Unbind(wxEVT_IDLE, &UI::Window::HandleIdle);
    EXPECT_EQ(g_module.uiObjects.load(), uiObjects_) << "previews, buttons or steps left alive";
  }
  // The animators' tick at `elapsed` ms after the clock's start.
  void At(std::uint32_t elapsed) {
    g_clock = 1000 + elapsed;
    timer_->Notify();
  }
  // A shown preview of the large picture (the test keeps a reference).
  void ShowLarge() {
    wxImage picture;
    ASSERT_TRUE(UI::LoadScaledImage(picture, PictureFolder::At("large.png"), Size{0, 0}));
    preview_ = PreviewWindow::Create(PictureFolder::At("large.png"), &picture, nullptr);
    ASSERT_NE(preview_, nullptr);
    preview_->GetWindow()->Show(true);
    // The opening starts when the window system says it is shown.
    ASSERT_TRUE(hlv::platform::testing::PollUntil(
        [&] { return preview_->GetWindow()->GetTranslate().z == -100.0f; }, [] { UI::test::Pump(); }, 10));
  }
  void StateEvent(std::int32_t code) {
    Event event(EVENT::STATE, 48);
    event.code = code;
    preview_->HandleEvent(event);
  }

  UI::AnimatorTimer* timer_ = nullptr;
  PreviewWindow* preview_ = nullptr;
  std::int32_t uiObjects_ = 0;
};

TEST_F(Preview, LargePictureFitsTheDisplayCentredAndZoomsWithTheWheel) {
  ShowLarge();
  UI::Window* window = preview_->GetWindow();
  Point position;
  Size size;
  window->GetPosition(position);
  window->GetSize(size);
  EXPECT_EQ(size.width, 1354);
  EXPECT_EQ(size.height, 1016);
  EXPECT_EQ(position.x, (1920 - 1354) / 2);
  EXPECT_EQ(position.y, (1080 - 1016) / 2);

  // It opens from 100 units away, fading in to 238.
  At(250);
  EXPECT_EQ(window->GetTranslate().z, 0.0f);
  EXPECT_EQ(window->GetAlpha(), 238);

  // A wheel notch towards the user (-120) brings it 120 nearer.
  window->ProcessMessage(kWheel, static_cast<WPARAM>(static_cast<std::uint16_t>(-120)) << 16, 0);
  At(400);
  At(500);
  EXPECT_EQ(window->GetTranslate().z, 120.0f);
}

TEST_F(Preview, ClickClosesItDragDoesNot) {
  ShowLarge();
  At(250);
  UI::Window* window = preview_->GetWindow();
  window->StartDrag();
  window->ProcessMessage(kLeftButtonUp, 0, 0);
  window->StopDrag();
  At(500);
  EXPECT_EQ(preview_->GetWindow(), window) << "a drag's release keeps the preview";

  window->ProcessMessage(kLeftButtonUp, 0, 0);
  At(600);
  At(800);
  EXPECT_EQ(preview_->GetWindow(), nullptr) << "a click closes it";
}

TEST_F(Preview, LauncherHidingClosesItAlsoWhileItOpens) {
  ShowLarge();
  At(100);
  StateEvent(0);  // shown again: nothing happens
  ASSERT_NE(preview_->GetWindow(), nullptr);
  StateEvent(1);
  At(200);
  At(400);
  EXPECT_EQ(preview_->GetWindow(), nullptr);
}

TEST_F(Preview, AnimationShowsAtItsOwnSizeWithoutAPlayButton) {
  auto animation = std::make_unique<GifAnimation>();
  ASSERT_TRUE(animation->Load(PictureFolder::At("anim.gif")));
  preview_ = PreviewWindow::Create(PictureFolder::At("anim.gif"), nullptr, std::move(animation));
  ASSERT_NE(preview_, nullptr);
  Size size;
  preview_->GetWindow()->GetSize(size);
  EXPECT_EQ(size.width, 64);
  EXPECT_EQ(size.height, 48);
  EXPECT_EQ(preview_->GetWindow()->GetContentView()->GetViewCount(0), 0u);
}

// A size of the process's memory from the kernel's status of it, in kB:
// "VmHWM:" its peak resident memory, "VmRSS:" the present one.
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

// The shown preview windows, as the toolkit lists them.
std::vector<wxTopLevelWindow*> PreviewWindows() {
  std::vector<wxTopLevelWindow*> found;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* frame = dynamic_cast<wxTopLevelWindow*>(window);
    if (frame && frame->IsShown() && frame->GetTitle() == "Preview Window") found.push_back(frame);
  }
  return found;
}

// The launcher as the preview's opening asks about it when the picture
// has arrived.
bool g_launcherShown = true;
int g_launcherAsked = 0;
bool LauncherShown() {
  ++g_launcherAsked;
  return g_launcherShown;
}

// With the utilities, the event manager that brings a task's end to the UI
// thread and delivers the launcher's state, and the task manager's pool,
// as in the program.
class PreviewDecode : public Preview {
 protected:
  void SetUp() override {
    Preview::SetUp();
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(EventManager::Initial());
    ASSERT_TRUE(TaskManager::Initial());
    g_launcherShown = true;
    g_launcherAsked = 0;
  }
  void TearDown() override {
    TaskManager::Cleanup();
    UI::test::Pump();
    EventManager::Cleanup();
    Utils::Cleanup();
    Preview::TearDown();
  }
  // The launcher's state event as the program broadcasts it.
  static void BroadcastLauncherState(std::int32_t code) {
    Event event(EVENT::STATE, 48);
    event.code = code;
    EventManager::GetInstance()->ProcessEvent(nullptr, event);
  }
};

// A 16000 x 4000 picture (about 250 MB whole at four bytes a pixel) is
// decoded on the pool at the size it is shown: a call queued on the UI
// thread before it runs while the picture decodes, and the process's peak
// memory stays within the budget of a whole decode.
TEST_F(PreviewDecode, LargePictureDecodesOffTheUIThreadAtItsShownSize) {
  // The kernel's peak is reset, so that the growth is this picture's.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKilobytes("VmRSS:");
  bool answered = false;
  std::size_t previewsWhenAnswered = 0;
  wxTheApp->CallAfter([&] {
    answered = true;
    previewsWhenAnswered = PreviewWindows().size();
  });
  ASSERT_EQ(OpenStillPreview(PictureFolder::At("long.png"), LauncherShown), 1);
  ASSERT_TRUE(hlv::platform::testing::PollUntil([&] { return answered; }, [] { UI::test::Pump(); }, 30));
  EXPECT_EQ(previewsWhenAnswered, 0u) << "the queued call waited for the picture";
  ASSERT_TRUE(hlv::platform::testing::PollUntil([] { return !PreviewWindows().empty(); }, [] { UI::test::Pump(); }, 30));
  const wxSize size = PreviewWindows().front()->GetSize();
  EXPECT_EQ(size.GetWidth(), 1856);
  EXPECT_EQ(size.GetHeight(), 464);
  EXPECT_LT(StatusKilobytes("VmHWM:") - before, UI::kWholeDecodeBudget / 1024) << "kB";

  // The launcher's hide closes it, as every preview.
  BroadcastLauncherState(1);
  At(200);
  At(400);
  EXPECT_TRUE(hlv::platform::testing::PollUntil([] { return PreviewWindows().empty(); }, [] { UI::test::Pump(); }, 10));
}

// A launcher hidden while the picture decodes gets no preview: the picture
// is let go when it arrives.
TEST_F(PreviewDecode, PictureArrivingAfterTheLauncherHidIsDropped) {
  ASSERT_EQ(OpenStillPreview(PictureFolder::At("long.png"), LauncherShown), 1);
  g_launcherShown = false;
  BroadcastLauncherState(1);
  ASSERT_TRUE(hlv::platform::testing::PollUntil([] { return g_launcherAsked > 0; }, [] { UI::test::Pump(); }, 30))
      << "the picture never arrived";
  UI::test::Pump();
  EXPECT_TRUE(PreviewWindows().empty());
  EXPECT_EQ(g_module.uiObjects.load(), uiObjects_) << "the picture's load or its opener left alive";
}

TEST(PreviewFilter, DeclinesWhatItDoesNotShow) {
  void* out = nullptr;
  ASSERT_EQ((ObjectT<ImageActionFilter, &g_module>::Create(nullptr, nullptr, HLV_ID_IExecute, &out)), S_OK);
  auto* filter = static_cast<IExecute*>(out);
  // Without a launcher on screen every picture opens as usual.
  for (const char* name : {"still.png", "PHOTO.JPG", "anim.gif"})
    EXPECT_EQ(filter->Execute(nullptr, wxString(PictureFolder::At(name)).wc_str(), nullptr, nullptr, ACTION::FILE, 0),
              E_FAIL)
        << name;
  EXPECT_EQ(filter->Execute(nullptr, L".png", nullptr, nullptr, ACTION::PROGRAM, 0), E_FAIL);
  EXPECT_EQ(filter->Execute(nullptr, L"png", nullptr, nullptr, ACTION::FILE, 0), E_FAIL);
  EXPECT_EQ(filter->Execute(nullptr, nullptr, nullptr, nullptr, ACTION::FILE, 0), E_FAIL);
  filter->Release();
}

TEST(PreviewSize, ReducedToLeaveTheMarginFree) {
  const Size display{1920, 1080};
  const struct {
    Size picture;
    Size shown;
  } cases[] = {{{4000, 3000}, {1354, 1016}}, {{300, 200}, {300, 200}}, {{4000, 100}, {1856, 46}}, {{0, 0}, {0, 0}}};
  for (const auto& row : cases) {
    const Size shown = PreviewSize(row.picture, display, 64);
    EXPECT_EQ(shown.width, row.shown.width) << row.picture.width << "x" << row.picture.height;
    EXPECT_EQ(shown.height, row.shown.height) << row.picture.width << "x" << row.picture.height;
  }
}

}  // namespace
