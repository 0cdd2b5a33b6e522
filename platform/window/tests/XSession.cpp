/*
 * Gives window tests their means to act on an X display and to see what came of it. Showing a
 * window goes through the toolkit, pumped by Settle, while searches, stacking and close requests
 * use short-lived connections, and boxes and screenshots come from spawned programs. Window ids
 * travel as decimal strings, so what one helper finds can be handed to another or looked up in a
 * stacking list. Nothing is kept between calls; the display and the environment are the shared
 * state.
 */
#include "XSession.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <regex>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/window/X11Surface.h"
#include "platform/window/tests/WindowTree.h"

// Handed to spawned programs so that they see the test's own environment, its display included.
extern char** environ;

namespace hlv::platform::testing {

void Settle() {
  // Tests that only watch other programs have no toolkit of their own.
  if (!gdk_display_get_default()) return;
  // Handlers run in the first round may send new requests; the second round collects what those
  // bring about.
  for (int round = 0; round < 2; ++round) {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
}

// True says only that the message was sent, not that the window closed or even exists.
bool RequestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // Closing also sends what is still queued, so no flush is needed before it.
  XCloseDisplay(display);
  return true;
}

namespace {

// A temporary file that a spawned program writes into; read back whole.
class CaptureFile {
 public:
  CaptureFile() : fd_(mkstemp(path_)) {}
  ~CaptureFile() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(path_);
  }
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  int fd() const { return fd_; }
  // Opens the file anew by its path, so reading starts at the beginning wherever the program's
  // writes left the shared descriptor.
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  // Has to be declared above the descriptor: members are initialized in this order, and mkstemp
  // replaces the X's in place.
  char path_[32] = "/tmp/hlv-output-XXXXXX";
  int fd_;
};

}  // namespace

// Output goes to files rather than pipes, so a program that writes a lot cannot block on a full
// pipe while this waits for its end. The exit status is not reported, and argv must name at least
// the program.
std::string ProgramOutput(const std::vector<std::string>& argv, std::string* errors) {
  CaptureFile out, err;
  if (out.fd() < 0 || (errors && err.fd() < 0)) return {};
  std::vector<char*> args;
  // The pointers lead into the caller's strings, which outlive the spawn.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
  if (errors) posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
  pid_t pid = 0;
  std::string output;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again; the files are read once the
    // program has ended.
    while (waitpid(pid, &status, 0) < 0) {
    }
    output = out.Read();
    if (errors) *errors = err.Read();
  }
  posix_spawn_file_actions_destroy(&actions);
  return output;
}

namespace {

// What `xdotool search` reads of its arguments: flags, then one pattern
// matched against the title, the class or the instance's name (all three
// when none is named), as an extended regular expression ignoring case.
struct SearchCriteria {
  bool onlyVisible = false, sync = false;
  bool title = false, windowClass = false, instance = false;
  std::regex pattern;

  // Visibility is a condition on top, while the chosen texts are alternatives: one match in any of
  // them is enough. The pattern may match anywhere within a text.
  bool Matches(const TreeWindow& window) const {
    if (onlyVisible && !window.viewable) return false;
    const auto matches = [this](const std::string& text) { return std::regex_search(text, pattern); };
    return (title && std::any_of(window.titles.begin(), window.titles.end(), matches)) ||
           (windowClass && matches(window.windowClass)) || (instance && matches(window.instance));
  }
};

// False, with the test failed, for an argument it does not know.
bool ReadCriteria(const std::vector<std::string>& arguments, SearchCriteria& criteria) {
  // Each flag maps to the member it sets, so a new plain flag needs just a field and an entry
  // here.
  const std::map<std::string, bool SearchCriteria::*> flags{
      {"--onlyvisible", &SearchCriteria::onlyVisible}, {"--sync", &SearchCriteria::sync},
      {"--name", &SearchCriteria::title},              {"--class", &SearchCriteria::windowClass},
      {"--classname", &SearchCriteria::instance}};
  std::string pattern;
  for (const std::string& argument : arguments) {
    const auto flag = flags.find(argument);
    if (flag != flags.end()) {
      criteria.*(flag->second) = true;
    } else if (argument.rfind("--", 0) == 0 || !pattern.empty()) {
      // Reached for an unknown flag and also for a second pattern, since only one is kept.
      ADD_FAILURE() << "SearchWindows does not know \"" << argument << "\"";
      return false;
    } else {
      pattern = argument;
    }
  }
  if (!criteria.title && !criteria.windowClass && !criteria.instance)
    criteria.title = criteria.windowClass = criteria.instance = true;
  criteria.pattern = std::regex(pattern, std::regex::extended | std::regex::icase);
  return true;
}

}  // namespace

// Without --sync the tree is walked once. With it the walk repeats every 100 ms until something
// matches or the connection breaks; there is no time limit.
std::string SearchWindows(const std::vector<std::string>& arguments) {
  SearchCriteria criteria;
  if (!ReadCriteria(arguments, criteria)) return {};
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::string found;
  while (!xcb_connection_has_error(connection)) {
    for (const TreeWindow& window : WalkWindowTree(connection))
      if (criteria.Matches(window)) found += std::to_string(window.id) + "\n";
    if (!found.empty() || !criteria.sync) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (xcb_connection_has_error(connection)) ADD_FAILURE() << "SearchWindows could not reach the display";
  // xcb_connect returns an object even when it fails, so it is released on both paths.
  xcb_disconnect(connection);
  return found;
}

ScreenBox WindowBox(const std::string& id) {
  // xwininfo, not xdotool: under a window manager that frames its windows,
  // xdotool adds the frame's offset a second time.
  std::istringstream info(ProgramOutput({"xwininfo", "-id", id}));
  std::map<std::string, int> values;
  for (std::string line; std::getline(info, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto name = line.find_first_not_of(' ');
    // A line "  Width: 60" has its name from 2 up to the colon at 7, giving "Width" and 60.
    values[line.substr(name, colon - name)] = std::atoi(line.c_str() + colon + 1);
  }
  // Names that were not printed are created as 0 by the lookup, which yields the zero box for an
  // unknown window.
  return ScreenBox{values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
                   values["Height"]};
}

std::ostream& operator<<(std::ostream& out, const ScreenBox& box) {
  return out << box.width << "x" << box.height << "+" << box.x << "+" << box.y;
}

// xprop prints ids in hexadecimal, so 0x1e00003 is turned into 31457283 to match the ids of the
// other helpers.
std::vector<std::string> StackingOrder() {
  const std::string text = ProgramOutput({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"});
  std::vector<std::string> ids;
  const std::regex id("0x[0-9a-f]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
    ids.push_back(std::to_string(std::stoul(it->str(), nullptr, 16)));
  return ids;
}

std::vector<std::string> ServerStackingOrder() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::vector<TreeWindow> windows;
  if (!xcb_connection_has_error(connection)) windows = WalkWindowTree(connection);
  else ADD_FAILURE() << "ServerStackingOrder could not reach the display";
  xcb_disconnect(connection);
  // The walk lists the root's children first, bottom to top.
  std::map<unsigned long, std::size_t> place;
  // Only a child of the root is its own top, so these get the places 0, 1, 2 and so on.
  for (const TreeWindow& window : windows)
    if (window.top == window.id) place.emplace(window.id, place.size());
  // The sort must be stable to keep the walk's order inside each top-level window: with C inside
  // A, the walk's A, B, C becomes A, C, B.
  std::stable_sort(windows.begin(), windows.end(),
                   [&](const TreeWindow& a, const TreeWindow& b) { return place[a.top] < place[b.top]; });
  std::vector<std::string> ids;
  for (const TreeWindow& window : windows) ids.push_back(std::to_string(window.id));
  return ids;
}

// Since -1 is less than every real place, a comparison that one window lies below another also
// holds when the first is missing.
std::ptrdiff_t PlaceOf(const std::vector<std::string>& order, const std::string& id) {
  const auto at = std::find(order.begin(), order.end(), id);
  return at == order.end() ? -1 : at - order.begin();
}

// Takes the first id found; with no match the stream is empty and the box stays zero.
ScreenBox TrayPanel() {
  std::istringstream ids(SearchWindows({"--onlyvisible", "--class", "trayer"}));
  std::string id;
  return ids >> id ? WindowBox(id) : ScreenBox{};
}

bool ExpectCompositor() {
  const char* flag = std::getenv("HLV_XTEST_COMPOSITOR");
  bool expected = flag && std::string(flag) == "1";
  if (expected) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // Waits at most 100 times 50 ms, about five seconds. The result is what was announced, so it
    // stays true even if no compositor turned up in that time.
    for (int i = 0; i < 100 && !CompositorRunning(display, DefaultScreen(display)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return expected;
}

// Rows run from the top, three bytes a pixel: in a shot 20 wide, x 3 and y 2 start at byte 129.
// There is no range check, so a test must first know that the shot succeeded.
std::uint32_t Screenshot::At(int x, int y) const {
  const std::uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

Screenshot TakeScreenshot(int x, int y, int width, int height) {
  Settle();
  char path[] = "/tmp/hlv-shot-XXXXXX";
  // Only reserves a unique name; import writes to the path itself.
  int fd = mkstemp(path);
  close(fd);
  std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                         std::to_string(y);
  Screenshot shot;
  // The rgb: prefix asks for bare pixels without a header, so the size alone tells whether the
  // whole rectangle came back.
  if (RunProgram({"import", "-window", "root", "-crop", geometry, "-depth", "8", std::string("rgb:") + path}) == 0) {
    std::ifstream in(path, std::ios::binary);
    shot.rgb.assign(std::istreambuf_iterator<char>(in), {});
    // A 20 by 20 shot must hold 1200 bytes. Otherwise width and height stay 0, which marks the
    // failure.
    if (shot.rgb.size() == static_cast<size_t>(width * height * 3)) {
      shot.width = width;
      shot.height = height;
    }
  }
  unlink(path);
  return shot;
}

std::ostream& operator<<(std::ostream& out, const Message& m) {
  // std::hex stays set on a stream, so decimal is restored for whatever the test prints next.
  return out << "(" << m.id << ", 0x" << std::hex << m.w << ", 0x" << static_cast<std::uintptr_t>(m.l) << std::dec
             << ")";
}

void ShowAt(LayeredFrame& frame, const Picture& picture, int x, int y, std::uint8_t alpha) {
  // Pushed before showing, so the window already has its picture and place when it is mapped.
  frame.Push(picture.View(), wxPoint(x, y), alpha);
  ShowViewable(frame);
}

void ShowViewable(LayeredFrame& frame) {
  frame.Show(true);
  GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(frame.GetHandle()));
  // Mapping can depend on a window manager and finish later. The loop sleeps up to 200 times 10
  // ms, about two seconds, and then goes on without reporting a window that is still not viewable.
  for (int i = 0; i < 200 && !gdk_window_is_viewable(window); ++i) {
    Settle();
    if (!gdk_window_is_viewable(window)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Lets the toolkit handle the events that came with the mapping before the test looks at the
  // window.
  Settle();
}

}  // namespace hlv::platform::testing
