#pragma once
// What the overlay, bubble and chooser tests share: windows on a private
// display, a temporary program folder with pictures of known sizes, the
// animation timer on a hand-driven clock (or the real one), a counting
// sound manager, and the module counters checked when a test ends.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "helvar/Identifiers.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/Window.h"
#include "platform/files/tests/TempFolder.h"
#include "platform/window/tests/XSession.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/animator/AnimatorClock.h"
#include "ui/widgets/tests/Recorders.h"
#include "ui/window/tests/WindowGuiSupport.h"

namespace Helvar {
namespace UI {
namespace test {

inline std::uint32_t g_clock = 0;
inline std::uint32_t DrivenClock() { return g_clock; }

struct XGeometry {
  int x = -1, y = -1, width = -1, height = -1;
  // Mapped with all its parents: input can reach it.
  bool viewable = false;
};

// What xwininfo says about a window's layered frame.
inline XGeometry XWindowInfo(Window& window) {
  XGeometry g;
  if (!window.GetImplWindow()) return g;
  const std::string text = hlv::platform::testing::ProgramOutput({"xwininfo", "-id", XId(*window.GetHandle())});
  std::smatch m;
  if (std::regex_search(text, m, std::regex("Absolute upper-left X:\\s+(-?\\d+)"))) g.x = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Absolute upper-left Y:\\s+(-?\\d+)"))) g.y = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Width:\\s+(\\d+)"))) g.width = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Height:\\s+(\\d+)"))) g.height = std::stoi(m[1]);
  g.viewable = text.find("Map State: IsViewable") != std::string::npos;
  return g;
}

// Runs the toolkit until `done` holds or `seconds` pass; whether it held.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    objects_ = HLV_MODULE.objects.load();
    uiObjects_ = HLV_MODULE.uiObjects.load();
    wxTheApp->Bind(wxEVT_IDLE, &Window::HandleIdle);
    SoundManager::INSTANCE = &sounds;
    SetProgramFolderForTesting(wxString::FromUTF8(program_.path()));
    g_clock = 1000;
    SetAnimatorTickSource(&DrivenClock);
    timer_ = new AnimatorTimer;
  }
  void TearDown() override {
    Pump();
    delete timer_;
    SetAnimatorTickSource(nullptr);
    SetProgramFolderForTesting(wxString());
    SoundManager::INSTANCE = nullptr;
    wxTheApp->Unbind(wxEVT_IDLE, &Window::HandleIdle);
    EXPECT_EQ(HLV_MODULE.objects.load(), objects_) << "windows, views or animators left alive";
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects_) << "pop-ups, widgets or steps left alive";
  }

  // The animation tick at `elapsed` ms after the driven clock's start.
  void At(std::uint32_t elapsed) {
    g_clock = 1000 + elapsed;
    timer_->Notify();
  }
  // From here on the animators follow the monotonic clock and the timer
  // ticks by itself.
  static void UseRealClock() { SetAnimatorTickSource(nullptr); }

  // A picture of one colour, `width` x `height`, at `relative` in the
  // program folder.
  void WritePicture(const std::string& relative, int width, int height, std::uint32_t rgb) {
    const std::filesystem::path path = std::filesystem::path(program_.path()) / relative;
    std::filesystem::create_directories(path.parent_path());
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << relative;
  }

  CountingSounds sounds;
  TempFolder program_;
  AnimatorTimer* timer_ = nullptr;
  std::int32_t objects_ = 0;
  std::int32_t uiObjects_ = 0;
};

}  // namespace test
}  // namespace UI
}  // namespace Helvar
