// The 3D launcher on a private display with a compositor: its windows are
// patches of the rendered scene over the dimmed desktop, and the mouse
// reaches the window under the pointer at the pixel picking finds there.
// The test window's picture codes its own pixels: red is the column, green
// the row, so the colour on the screen tells which pixel lies under a point.
#include <wx/app.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "StdoutCapture.h"
#include "core/sound/tests/MemoryConfig.h"
#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/Log.h"
#include "helvar/DataObject.h"
#include "helvar/IDropTarget.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/DragDrop.h"
#include "helvar/ui/View.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "shell/engine/RenderEngineGL.h"
#include "platform/window/tests/XSession.h"
#include "shell/desktop/LauncherAnimations.h"
#include "shell/desktop/tests/LauncherFixture.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar::UI {

class LauncherTestAccess {
 public:
  static Vector2F FollowTarget(const Launcher& launcher) { return launcher.followAnimate_->to; }
  // The breath's animator asks for a frame on every tick; on llvmpipe a
  // frame outlasts the timer's period, so the toolkit's queue would never
  // run empty for the tests' pumps.
  static void HoldCamera(Launcher& launcher) { launcher.breathAnimator_->Stop(); }
  static IDropTarget& DropTarget(Launcher& launcher) { return launcher.dropTarget_; }
};

namespace test {
namespace {

using hlv::platform::testing::PollUntil;
using hlv::platform::testing::Screenshot;
using hlv::platform::testing::TakeScreenshot;

constexpr int kPatchWidth = 240, kPatchHeight = 180;

// Paints the coded picture and writes down the mouse messages with their
// window-local points.
class CodedView final : public IEventHandler {
 public:
  explicit CodedView(std::vector<std::pair<std::uint32_t, Point>>& seen) : seen_(seen), picture_(kPatchWidth, kPatchHeight) {
    std::uint32_t* pixels = picture_.GetPixels();
    for (int y = 0; y < kPatchHeight; ++y)  // bottom-up rows
      for (int x = 0; x < kPatchWidth; ++x)
        pixels[(kPatchHeight - 1 - y) * kPatchWidth + x] = 0xFF000080u | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8);
  }
  HLVRESULT QueryInterface(const UID&, void**) override { return E_NOINTERFACE; }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT HandleEvent(Event& event) override {
    if (event.type == 15) {
      ++paints;
      auto& paint = static_cast<PaintEvent&>(event);
      if (Canvas* canvas = paint.GetCanvas())
        canvas->Draw(picture_, Point{0, 0}, Rect{0, 0, kPatchWidth, kPatchHeight}, 255);
      return S_OK;
    }
    if (event.type >= 512 && event.type <= 526) seen_.push_back({event.type, static_cast<MouseEvent&>(event).GetPoint()});
    if (event.type == 672 || event.type == 675 || event.type == 7 || event.type == 8)
      seen_.push_back({event.type, Point{0, 0}});
    return S_FALSE;
  }

  int paints = 0;

 private:
  std::vector<std::pair<std::uint32_t, Point>>& seen_;
  Bitmap picture_;
};

class LauncherSceneTest : public LauncherFixture {
 protected:
  LauncherSceneTest() : LauncherFixture(Clock::kManual) {}
  void SetUp() override {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
    LauncherFixture::SetUp();
  }
  void TearDown() override {
    if (patch_) patch_->Destroy();
    patch_ = nullptr;
    LauncherFixture::TearDown();
  }

  // The settings of these rows: the 3D launcher with exact texels (no
  // filter, no colour fringe), the camera still.
  void Configure(std::int32_t displayMode, bool follow = false) {
    Helvar::test::MemoryConfig config;
    CoreSettings::Appearance::LaunchMode.Write(config, true);
    CoreSettings::Graphic::DisplayMode.Write(config, displayMode);
    CoreSettings::Graphic::TextureFiltering.Write(config, 0);
    CoreSettings::Appearance::AnalogFilter.Write(config, 0);
    CoreSettings::Appearance::CameraBreath.Write(config, false);
    CoreSettings::Appearance::CameraFollowCursor.Write(config, follow);
    launcher().Config(config);
  }

  Window* AddPatch(Point position) {
    patch_ = Window::CreateInstance(launcher().GetRootWindow(), position, Size{kPatchWidth, kPatchHeight}, L"patch",
                                    &HLV_MODULE);
    View* view = View::CreateInstance(Rect{0, 0, kPatchWidth, kPatchHeight}, L"coded", 0, nullptr, &HLV_MODULE);
    view->BindEvent(&coded_, -1);
    patch_->SetContentView(view, true);
    view->Release();
    patch_->Show(true);
    return patch_;
  }

  // Shown, with the camera held still.
  void ShowScene() {
    launcher().ShowLauncher(true);
    LauncherTestAccess::HoldCamera(launcher());
    RunAnimation();
  }

  // The screen once the launcher has drawn its scene.
  Screenshot SettledScreen() {
    Screenshot shot;
    PollUntil([&] {
      shot = TakeScreenshot(0, 0, 1280, 1024);
      return shot.At(420, 290) != 0x204080u && shot.At(420, 290) == TakeScreenshot(0, 0, 1280, 1024).At(420, 290);
    }, [] { Pump(); }, 10);
    return shot;
  }

  std::vector<std::pair<std::uint32_t, Point>> seen;
  CodedView coded_{seen};
  Window* patch_ = nullptr;
};

TEST_F(LauncherSceneTest, PatchesLieOverTheDimmedDesktopAndTakeClicksWherePickingPointsThem) {
  Configure(1);
  ASSERT_EQ(launcher().GetMode(), Launcher::SCENE_LAYERED);
  AddPatch(Point{300, 200});
  ShowScene();
  const Screenshot shot = SettledScreen();
  if (const char* keep = std::getenv("HLV_KEEP_SCREEN")) hlv::testing::RunProgram({"import", "-window", "root", keep});
  // The background: #204080 under the launcher's black at density 150.
  const std::uint32_t dimmed = 0x204080u;
  const auto dim = [](std::uint32_t c, int shift) { return ((c >> shift) & 0xFF) * 105 / 255; };
  const std::uint32_t background = shot.At(40, 1000);
  for (const int shift : {0, 8, 16}) EXPECT_NEAR(int((background >> shift) & 0xFF), int(dim(dimmed, shift)), 3) << shift;
  // Inside the patch the coded picture shows undimmed.
  const std::uint32_t inside = shot.At(420, 290);
  EXPECT_EQ(inside & 0xFF, 0x80u) << std::hex << inside;

  // A click: the window gets the press and the release at the pixel the
  // screen shows there.
  const std::uint32_t code = shot.At(380, 250);
  const Point expected{int(code >> 16 & 0xFF), int(code >> 8 & 0xFF)};
  ASSERT_EQ(hlv::testing::RunProgram({"xdotool", "mousemove", "380", "250"}), 0);
  bool clicked = PollUntil([&] {
    for (const auto& s : seen) if (s.first == 514) return true;
    hlv::testing::RunProgram({"xdotool", "click", "1"});
    return false;
  }, [] { Pump(); }, 10);
  ASSERT_TRUE(clicked);
  for (const auto& s : seen) {
    if (s.first != 513 && s.first != 514) continue;
    EXPECT_NEAR(s.second.x, expected.x, 1) << s.first;
    EXPECT_NEAR(s.second.y, expected.y, 1) << s.first;
  }
  EXPECT_TRUE(launcher().IsShown()) << "a click on a window keeps the launcher";
}

TEST_F(LauncherSceneTest, AHiddenSceneIsPaintedByTheNextShowNotBefore) {
  Configure(1);
  AddPatch(Point{300, 200});
  ShowScene();
  launcher().ShowLauncher(false);
  RunAnimation();
  ASSERT_FALSE(launcher().IsShown());
  Pump();
  const int before = coded_.paints;
  patch_->Invalidate();
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_EQ(coded_.paints, before) << "no frame while hidden";
  ShowScene();
  EXPECT_GT(coded_.paints, before) << "the show paints what changed meanwhile";
}

// EGL without a single entry point: the engine cannot start.
void* NoEgl(const char*) { return nullptr; }

TEST_F(LauncherSceneTest, SwitchingKeepsOneWindowAndRefusalsKeepTheMode) {
  const std::string window = XId(launcher());
  const Launcher::MODE modes[] = {Launcher::SCENE_LAYERED, Launcher::LAYERED_2D, Launcher::SCENE_OVER_WALLPAPER,
                                  Launcher::SCENE_LAYERED};
  for (const Launcher::MODE mode : modes) {
    ASSERT_TRUE(launcher().SwitchMode(mode, 0));
    EXPECT_EQ(launcher().GetMode(), mode);
    EXPECT_EQ(XId(launcher()), window) << "one X window in every mode";
    EXPECT_EQ(RenderEngine::GetInstance() != nullptr, mode != Launcher::LAYERED_2D);
  }
  const auto refused = [&](Launcher::MODE target, std::vector<std::string> lines) {
    Log::INSTANCE.SetLogLevel(LOG::DEBUG);
    StdoutCapture capture;
    EXPECT_FALSE(launcher().SwitchMode(target, 0));
    const std::string log = capture.Text();
    Log::INSTANCE.SetLogLevel(LOG::WARNING);
    std::size_t at = 0;
    for (const std::string& line : lines) {
      at = log.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << log;
    }
  };
  refused(static_cast<Launcher::MODE>(4), {"Invalid launcher mode.", "Failed to switch target mode."});
  EXPECT_EQ(launcher().GetMode(), Launcher::SCENE_LAYERED);
  ASSERT_TRUE(launcher().SwitchMode(Launcher::LAYERED_2D, 0));
  RenderEngineGL::SetProcLoader(&NoEgl);
  refused(Launcher::SCENE_LAYERED, {"Cannot initial render engine.", "Failed to switch target mode."});
  RenderEngineGL::SetProcLoader(nullptr);
  EXPECT_EQ(launcher().GetMode(), Launcher::LAYERED_2D);
}

// Messages as the window's procedure hands them on: window-relative points.
void Send(Launcher& launcher, UINT message, int x, int y, WPARAM w = 0) {
  launcher.ProcessMessage(message, w, hlv::platform::MakeLParam(x, y));
}

TEST_F(LauncherSceneTest, HoverFocusCaptureAndTheZoom) {
  Configure(1);
  ASSERT_EQ(launcher().GetMode(), Launcher::SCENE_LAYERED);
  Window* patch = AddPatch(Point{300, 200});
  ShowScene();
  SettledScreen();
  const auto kinds = [&] {
    std::vector<std::uint32_t> list;
    for (const auto& s : seen) list.push_back(s.first);
    seen.clear();
    return list;
  };
  // Moves are routed once a system tick: the second move waits for the next.
  Send(launcher(), 512, 400, 300);
  EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{512, 672}));
  wxMilliSleep(40);
  Send(launcher(), 513, 400, 300);
  Send(launcher(), 514, 400, 300);
  EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{513, 7, 514}));
  wxMilliSleep(40);
  Send(launcher(), 512, 40, 900);
  EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{675})) << "leaving the patch";
  // The captured window keeps getting the mouse off its patch.
  ASSERT_EQ(launcher().CaptureWindow(patch), S_OK);  // what the shell does for CaptureMouse in 3D
  wxMilliSleep(40);
  Send(launcher(), 512, 40, 900);
  const std::vector<std::uint32_t> captured = kinds();
  ASSERT_FALSE(captured.empty());
  EXPECT_EQ(captured.front(), 512u);
  ASSERT_EQ(launcher().CaptureWindow(nullptr), S_OK);
  // A disabled window swallows what falls on it.
  patch->Enable(false);
  Send(launcher(), 513, 400, 300);
  EXPECT_TRUE(kinds().empty());
  patch->Enable(true);

  // A right press on empty space zooms: dragging up moves the camera in;
  // the release is swallowed and the left release there does not hide.
  const float before = launcher().GetCameraPosition().z;
  Send(launcher(), 516, 40, 900);
  EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{8})) << "the focus goes";
  wxMilliSleep(40);
  Send(launcher(), 512, 40, 850, hlv::platform::mk::kRButton);
  EXPECT_EQ(launcher().GetCameraPosition().z, before + 50);
  Send(launcher(), 517, 40, 850);
  Send(launcher(), 513, 40, 850);
  Send(launcher(), 514, 40, 850);
  EXPECT_EQ(launcher().GetState(), Launcher::HIDING) << "after the zoom a background click hides";
}

TEST_F(LauncherSceneTest, TheCameraFollowsThePointerAtMostEveryTenthOfASecond) {
  Configure(1, true);
  ASSERT_EQ(launcher().GetMode(), Launcher::SCENE_LAYERED);
  ShowScene();
  // Angle 0 follows the vertical offset from the middle, angle 1 the
  // horizontal one, 0.00005 a pixel without stereo. (The pointer's own
  // moves at the show are a tenth of a second old first.)
  wxMilliSleep(120);
  Send(launcher(), 512, 640 + 200, 512 - 100);
  const Vector2F first = LauncherTestAccess::FollowTarget(launcher());
  EXPECT_FLOAT_EQ(first.x, -100 * 0.00005f);
  EXPECT_FLOAT_EQ(first.y, 200 * 0.00005f);
  wxMilliSleep(30);
  Send(launcher(), 512, 100, 100);
  EXPECT_FLOAT_EQ(LauncherTestAccess::FollowTarget(launcher()).y, first.y) << "within 100 ms: no new target";
  wxMilliSleep(120);
  Send(launcher(), 512, 100, 100);
  EXPECT_FLOAT_EQ(LauncherTestAccess::FollowTarget(launcher()).y, (100 - 640) * 0.00005f);
}

// A window's drop target that writes down its calls.
class RecordingDrop final : public IDropTarget {
 public:
  explicit RecordingDrop(std::vector<std::string>& calls) : calls_(calls) {}
  HLVRESULT QueryInterface(const UID&, void**) override { return E_NOINTERFACE; }
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT DragEnter(IDataObject*, std::uint32_t, Point p, std::uint32_t* effect) override {
    return Note("enter", p, effect);
  }
  HLVRESULT DragOver(std::uint32_t, Point p, std::uint32_t* effect) override { return Note("over", p, effect); }
  HLVRESULT DragLeave() override {
    calls_.push_back("leave");
    return S_OK;
  }
  HLVRESULT Drop(IDataObject*, std::uint32_t, Point p, std::uint32_t* effect) override { return Note("drop", p, effect); }

 private:
  HLVRESULT Note(const char* what, Point p, std::uint32_t* effect) {
    calls_.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    *effect = 1;
    return S_OK;
  }
  std::vector<std::string>& calls_;
};

TEST_F(LauncherSceneTest, DragsReachTheDropTargetOfTheWindowUnderThePointer) {
  Configure(1);
  ASSERT_EQ(launcher().GetMode(), Launcher::SCENE_LAYERED);
  ASSERT_NE(launcher().GetDropTarget(), nullptr) << "the scene takes drops";
  Window* patch = AddPatch(Point{300, 200});
  std::vector<std::string> calls;
  RecordingDrop drop(calls);
  patch->SetDropTarget(&drop);
  ShowScene();
  const Screenshot shot = SettledScreen();
  // Where the screen shows the patch's pixel, that pixel (as a screen
  // point of the window) is what its target hears, give or take the half
  // pixel between a pick ray's corner and the pixel's middle.
  const std::uint32_t code = shot.At(380, 250);
  const Point at{300 + int(code >> 16 & 0xFF), 200 + int(code >> 8 & 0xFF)};
  IDataObject* data = CreateDataObject();
  ASSERT_NE(data, nullptr);
  IDropTarget& target = LauncherTestAccess::DropTarget(launcher());
  std::uint32_t effect = 7;
  EXPECT_EQ(target.DragEnter(nullptr, 0, Point{0, 0}, &effect), E_INVALIDARG);
  EXPECT_EQ(target.DragEnter(data, 0, Point{380, 250}, &effect), S_OK);
  EXPECT_EQ(effect, 0u);
  EXPECT_EQ(target.DragOver(0, Point{380, 250}, &effect), S_OK);
  EXPECT_EQ(effect, 1u);
  EXPECT_EQ(target.DragOver(0, Point{40, 900}, &effect), S_OK);
  EXPECT_EQ(effect, 0u) << "no target off the patch";
  EXPECT_EQ(target.DragOver(0, Point{380, 250}, &effect), S_OK);
  EXPECT_EQ(target.Drop(data, 0, Point{380, 250}, &effect), S_OK);
  const char* const kinds[] = {"enter", "over", "leave", "enter", "over", "drop"};
  ASSERT_EQ(calls.size(), 6u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    std::istringstream call(calls[i]);
    std::string kind;
    char comma = 0;
    Point p{0, 0};
    call >> kind >> p.x >> comma >> p.y;
    EXPECT_EQ(kind, kinds[i]) << calls[i];
    if (kind == "leave") continue;
    const Point expected = kind == "drop" ? Point{380, 250} : at;  // the drop's point as received
    EXPECT_NEAR(p.x, expected.x, 1) << calls[i];
    EXPECT_NEAR(p.y, expected.y, 1) << calls[i];
  }
  data->Release();
  patch->SetDropTarget(nullptr);
}

}  // namespace
}  // namespace test
}  // namespace Helvar::UI
