#include "shell/boot/BootThread.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "helvar/Log.h"
#include "platform/bootwindow/StartupWindow.h"
#include "platform/memory/FreeMemory.h"
#include "platform/session/ProcessFacts.h"
#include "platform/threads/ThreadName.h"
#include "shell/boot/BootKickoff.h"
#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootScene.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"

namespace Helvar {

namespace {

// The plain window's frames: nothing else paces them offscreen.
constexpr std::int64_t kPlainFrameMs = 16;

// A message box that does not hold the caller: it goes when answered.
class ModelessBox final : public wxGenericMessageDialog {
 public:
  explicit ModelessBox(const wxString& message)
      : wxGenericMessageDialog(nullptr, message, wxEmptyString, wxOK | wxICON_ERROR) {
    DoCreateMsgdialog();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
  }
};

// Logged at once and shown on the UI thread, where the toolkit lives. The
// box is not modal: the program runs on without the animation, and a modal
// box's own loop would hold the program's end until someone answered it.
void Fail(const wchar_t* text) {
  Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, text);
  if (wxTheApp) {
    const wxString message(text);
    wxTheApp->CallAfter([message] { (new ModelessBox(message))->Show(); });
  }
}

// The requested adapter, else the first. Once the animation has played, the
// program may not need the driver again (the 2D launcher): it goes with the
// last context.
UI::GlDevice* OpenDevice(std::uint32_t adapter) {
  hlv::platform::GlContextStatus status = hlv::platform::GlContextStatus::kNoEgl;
  UI::GlDevice* device = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), adapter, &status, true);
  if (!device && adapter != 0) device = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), 0, &status, true);
  return device;
}

void SleepMs(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

BootSeams& TheBootSeams() {
  static BootSeams seams{[] { return static_cast<std::int64_t>(hlv::platform::MonotonicTickMs()); },
                         [] { return hlv::platform::MonotonicTickMs(); }, "default"};
  return seams;
}

void RunBootAnimation(const BootRequest& request, const std::atomic<bool>& stop, const AppStartStarter& appStart,
                      const std::function<void()>& over) {
  hlv::platform::SetThreadName("BootAnimation");
  const BootSeams& seams = TheBootSeams();
  BootKickoff kickoff(request.kickoff, seams.soundDevice, stop);
  std::unique_ptr<hlv::platform::StartupWindow> window;
  std::unique_ptr<BootRenderer> renderer;
  // Whatever happens, the waiter hears of the end once nothing is shown any
  // more, and the scene's memory goes back to the system after that.
  struct Over {
    const std::function<void()>& over;
    std::unique_ptr<hlv::platform::StartupWindow>& window;
    std::unique_ptr<BootRenderer>& renderer;
    ~Over() {
      over();
      renderer.reset();
      window.reset();
      hlv::platform::ReturnFreedMemory();
    }
  } release{over, window, renderer};

  window = hlv::platform::StartupWindow::Create(request.display, request.layered);
  if (!window) return Fail(L"Cannot initial GDI objects.");
  UI::GlDevice* device = OpenDevice(request.adapter);
  if (!device) return Fail(L"Cannot initial Direct3D objects.");
  BootRandom random(seams.seed());
  renderer = BootRenderer::Create(device, window->width(), window->height(), request.stereo,
                                  BuildMeshes(MakeParticles(random)));
  device->Release();  // the renderer holds it
  if (!renderer) return Fail(L"Cannot create animation scene.");

  const bool layered = window->layered();
  // Meanwhile a first frame, never shown, makes the driver build its
  // shaders, which would otherwise hold up the animation's first frame.
  kickoff.Play([&] {
    renderer->Draw(BootTimeline::CameraTime(0), BootTimeline::FrameAlpha(0, layered));
    renderer->ReadShown();
  });
  if (!request.appStart.empty() && !stop) appStart(request.appStart);

  renderer->ClearTrail();
  window->Show();
  const std::int64_t start = seams.clock();
  const std::int64_t end = start + BootTimeline::kLengthMs;
  unsigned frames = 0;
  std::int64_t took = 0;
  while (!stop) {
    const std::int64_t frameStart = seams.clock();
    // A frame that would reach the screen only after the end is not begun:
    // the one shown stays up until the clock has passed the end (its
    // milliseconds are whole, so reading the end itself may be early).
    if (frameStart + took >= end) {
      for (std::int64_t now = frameStart; now <= end && !stop; now = seams.clock()) SleepMs(end + 1 - now);
      break;
    }
    ++frames;
    const std::int64_t elapsed = frameStart - start;
    renderer->Draw(BootTimeline::CameraTime(elapsed), BootTimeline::FrameAlpha(elapsed, layered));
    const std::vector<std::uint32_t>& shown = renderer->ReadShown();
    window->Push({shown.data(), window->width(), window->height(), window->width() * 4});
    took = seams.clock() - frameStart;
    if (layered) {
      SleepMs(took < 6 ? 5 - took : 0);
    } else {
      SleepMs(kPlainFrameMs - took);
    }
  }
  window->Hide();
  // The frame rate, for the program's benchmark.
  Log::GetInstance().Message(LOG::DEBUG, Log::TAG_CORE, L"Startup animation: %u frames in %lld ms.", frames,
                             static_cast<long long>(seams.clock() - start));
}

}  // namespace Helvar
