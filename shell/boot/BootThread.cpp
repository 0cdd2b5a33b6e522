#include "shell/boot/BootThread.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "core/sound/WaveFile.h"
#include "helvar/Log.h"
#include "platform/bootwindow/StartupWindow.h"
#include "platform/session/ProcessFacts.h"
#include "platform/threads/ThreadName.h"
#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootScene.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"

namespace Helvar {

namespace {

// The plain window's frames: nothing else paces them offscreen.
constexpr std::int64_t kPlainFrameMs = 16;

// Logged at once and shown on the UI thread, where the toolkit lives.
void Fail(const wchar_t* text) {
  Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, text);
  if (wxTheApp) {
    const wxString message(text);
    wxTheApp->CallAfter([message] { wxMessageBox(message, wxEmptyString, wxOK | wxICON_ERROR); });
  }
}

// The requested adapter, else the first.
UI::GlDevice* OpenDevice(std::uint32_t adapter) {
  hlv::platform::GlContextStatus status = hlv::platform::GlContextStatus::kNoEgl;
  UI::GlDevice* device = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), adapter, &status);
  if (!device && adapter != 0) device = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), 0, &status);
  return device;
}

// Played to its end on this thread unless `stop` cuts it; a sound that
// does not load or a device that does not open is skipped.
void PlayKickoff(const wxString& path, const std::string& device, const std::atomic<bool>& stop) {
  const std::optional<WaveSound> sound = LoadWaveFile(path);
  if (!sound) return;
  std::string error;
  std::unique_ptr<hlv::platform::audio::PcmStream> stream =
      hlv::platform::audio::PcmStream::Open(device, sound->format, error);
  if (!stream || !stream->Play(sound->samples->data(), sound->samples->size(), stop, error))
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"%hs", error.c_str());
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

void RunBootAnimation(const BootRequest& request, const std::atomic<bool>& stop, const AppStartStarter& appStart) {
  hlv::platform::SetThreadName("BootAnimation");
  const BootSeams& seams = TheBootSeams();
  std::unique_ptr<hlv::platform::StartupWindow> window =
      hlv::platform::StartupWindow::Create(request.display, request.layered);
  if (!window) return Fail(L"Cannot initial GDI objects.");
  UI::GlDevice* device = OpenDevice(request.adapter);
  if (!device) return Fail(L"Cannot initial Direct3D objects.");
  BootRandom random(seams.seed());
  std::unique_ptr<BootRenderer> renderer =
      BootRenderer::Create(device, window->width(), window->height(), request.stereo, BuildMeshes(MakeParticles(random)));
  device->Release();  // the renderer holds it
  if (!renderer) return Fail(L"Cannot create animation scene.");

  const bool layered = window->layered();
  if (!request.kickoff.empty()) {
    // The thread waits for the Kickoff's end; meanwhile a first frame, never
    // shown, makes the driver build its shaders, which would otherwise hold
    // up the animation's first frame.
    std::thread kickoff;
    try {
      kickoff = std::thread([&] { PlayKickoff(request.kickoff, seams.soundDevice, stop); });
    } catch (const std::system_error&) {
      PlayKickoff(request.kickoff, seams.soundDevice, stop);
    }
    if (kickoff.joinable()) {
      renderer->Draw(BootTimeline::CameraTime(0), BootTimeline::FrameAlpha(0, layered));
      renderer->ReadShown();
      kickoff.join();
    }
  }
  if (!request.appStart.empty() && !stop) appStart(request.appStart);

  renderer->ClearTrail();
  window->Show();
  const std::int64_t start = seams.clock();
  unsigned frames = 0;
  while (!stop) {
    ++frames;
    const std::int64_t frameStart = seams.clock();
    const std::int64_t elapsed = frameStart - start;
    renderer->Draw(BootTimeline::CameraTime(elapsed), BootTimeline::FrameAlpha(elapsed, layered));
    const std::vector<std::uint32_t>& shown = renderer->ReadShown();
    window->Push({shown.data(), window->width(), window->height(), window->width() * 4});
    if (!BootTimeline::GoesOn(elapsed)) break;
    const std::int64_t took = seams.clock() - frameStart;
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
  renderer.reset();
}

}  // namespace Helvar
