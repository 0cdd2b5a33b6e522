/*
 * Starts the benchmark program on a display of its own and gives the benchmarks their event loop
 * and baseline put. The first run replaces itself with the script, and the run that finds
 * HLV_XTEST_COMPOSITOR set starts the toolkit before any benchmark. RawPut shares one memory
 * segment with the X server from construction to destruction, so Put sends no pixels over the
 * connection.
 */
#include "platform/window/bench/BenchDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/LayeredFrame.h"

namespace hlv::platform::bench {

namespace {
Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }
}  // namespace

int RunOnPrivateDisplay(int argc, char** argv, const char* source_dir) {
  if (!std::getenv("HLV_XTEST_COMPOSITOR")) {
    std::vector<std::string> args = {std::string(source_dir) + "/scripts/xtest", "--screen", "3840x2160",
                                     "/proc/self/exe"};
    std::string self(4096, '\0');
    // Resolved before the exec, since inside the script /proc/self/exe would name another program.
    // readlink writes no terminator, so its count cuts the string.
    ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0) args[3] = self.substr(0, static_cast<size_t>(length));
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // These pointers reach into the strings of args, which must not grow from here on.
    std::vector<char*> exec_args;
    for (std::string& a : args) exec_args.push_back(a.data());
    exec_args.push_back(nullptr);
    execv(exec_args[0], exec_args.data());
    // Reached only when execv fails.
    return 127;
  }
  // Takes the benchmark flags out of argv before the toolkit parses it.
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  delete wxLog::SetActiveTarget(new wxLogStderr());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}

void RunReadyEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

namespace {
struct PaintWatch {
  bool painted = false;
  void OnPaint(wxPaintEvent& event) {
    painted = true;
    event.Skip();
  }
};
}  // namespace

bool UntilPainted(wxWindow* window) {
  if (!window) return false;
  PaintWatch watch;
  window->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
  const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
  while (!watch.painted && wxGetLocalTimeMillis() < deadline) RunReadyEvents();
  // The watch lives on this stack frame, so the handler must go before returning, painted or not.
  window->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, &watch);
  return watch.painted;
}

struct RawPut::State {
  Display* display = nullptr;
  ::Window window = 0;
  XShmSegmentInfo shm{};
  XImage* image = nullptr;
  GC gc = nullptr;
  int width = 0, height = 0;
};

RawPut::RawPut(const wxWindow& window, int width, int height) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.display = XDisplay();
  s.window = NativeXWindow(window);
  s.width = width;
  s.height = height;
  XWindowAttributes attributes{};
  XGetWindowAttributes(s.display, s.window, &attributes);
  s.image = XShmCreateImage(s.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                            &s.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Sized by the image's own stride: at 32 bits a pixel, 3840x2160 takes 15360 * 2160 = 33177600
  // bytes.
  s.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * static_cast<size_t>(height),
                       IPC_CREAT | 0600);
  s.shm.shmaddr = s.image->data = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
  // Marked for removal while attached, the segment lasts until its last detach, even if the
  // program dies. Linux still lets the server attach by id.
  shmctl(s.shm.shmid, IPC_RMID, nullptr);
  s.shm.readOnly = True;
  XShmAttach(s.display, &s.shm);
  s.gc = XCreateGC(s.display, s.window, 0, nullptr);
}

RawPut::~RawPut() {
  State& s = *state_;
  XFreeGC(s.display, s.gc);
  XShmDetach(s.display, &s.shm);
  XSync(s.display, False);
  shmdt(s.shm.shmaddr);
  // The pixels were the segment just unmapped and obdata points into State, so XDestroyImage must
  // find neither.
  s.image->data = nullptr;
  s.image->obdata = nullptr;
  XDestroyImage(s.image);
}

std::uint32_t* RawPut::Pixels() { return reinterpret_cast<std::uint32_t*>(state_->image->data); }

void RawPut::Put() {
  State& s = *state_;
  XShmPutImage(s.display, s.window, s.gc, s.image, 0, 0, 0, 0, static_cast<unsigned>(s.width),
               static_cast<unsigned>(s.height), False);
  // Returns once the server has handled the put, so the caller may then rewrite the pixels.
  XSync(s.display, False);
}

}  // namespace hlv::platform::bench
