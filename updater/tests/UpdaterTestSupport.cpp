/*
 * Builds the surroundings in which the updater tests run the real program, and reads back what it
 * did. ProgramFolder lays out a throwaway installation, ScenarioServers writes the answers as a
 * JSON table beside it and sets the environment variables, and UpdaterRun spawns the program with
 * that environment. Serve therefore has to come before the run it is meant for. The table and the
 * captured standard error lie inside the folder's temporary root, so the folder must outlive both
 * other objects. The window helpers find the program's dialog by its title and click it.
 */
#include "updater/tests/UpdaterTestSupport.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "api/network/tests/HttpServers.h"
#include "api/network/tests/ServerProcess.h"
#include "platform/window/tests/XSession.h"

// Passed to posix_spawn, so the child sees what setenv changed in this process up to that moment.
extern char** environ;

namespace Helvar {
namespace Updater {
namespace test {
namespace {

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because with a signed char the bytes above 0x7F would be negative and fall under the
  // c < 0x20 test.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void Run(const std::vector<std::string>& argv) { hlv::platform::testing::RunProgram(argv); }

}  // namespace

ProgramFolder::ProgramFolder() {
  // A writable array, since mkdtemp replaces the X's in place.
  char pattern[] = "/tmp/hlv-updater-XXXXXX";
  root_ = mkdtemp(pattern);
  // The root is 23 characters and each of the six levels adds 44, which makes 287 in all, while
  // each single name stays well below the usual limit of 255.
  path_ = root_;
  // Past the 255 characters a fixed path buffer would keep.
  for (int i = 0; i < 6; ++i) path_ += "/a-rather-long-folder-name-for-the-program-" + std::to_string(i);
  Run({"mkdir", "-p", path_ + "/Locales/en", path_ + "/Images/icon", path_ + "/Plugins"});
  // The variable must be set before the tests run, because a std::string cannot be built from a
  // null pointer.
  const std::string program = std::getenv("HLV_PROGRAM_DIR");
  // A copy: the program folder is where /proc/self/exe points.
  Run({"cp", program + "/Updater", path_ + "/Updater"});
  for (const char* library : {"libHelvar.so", "libHlv1API.so", "libHlvRES.so"})
    symlink((program + "/" + library).c_str(), (path_ + "/" + library).c_str());
  symlink((program + "/Locales/en/upd.mo").c_str(), (path_ + "/Locales/en/upd.mo").c_str());
  symlink((program + "/Images/icon/app.png").c_str(), (path_ + "/Images/icon/app.png").c_str());
}

// Removes from root_, not path_, so that all six levels go. rm deletes the links themselves and
// leaves the libraries they point to.
ProgramFolder::~ProgramFolder() { Run({"rm", "-rf", root_}); }

void ProgramFolder::AddPlugin(const std::string& folder, const std::string& module) const {
  Run({"mkdir", "-p", path_ + "/Plugins/" + folder});
  Run({"cp", module, path_ + "/Plugins/" + folder + "/addon64.so"});
}

void ProgramFolder::AddBrokenPlugin(const std::string& folder, const std::string& bytes) const {
  Run({"mkdir", "-p", path_ + "/Plugins/" + folder});
  WriteFile(path_ + "/Plugins/" + folder + "/addon64.so", bytes);
}

Answer Body(const std::string& body) {
  Answer answer;
  answer.body = body;
  return answer;
}

void WriteRoutes(const std::string& path, const std::map<std::string, Answer>& routes) {
  std::ostringstream json;
  json << "{";
  // Empty before the first entry and set after it, so the object has no leading or trailing comma.
  const char* comma = "";
  for (const auto& [request, answer] : routes) {
    json << comma << JsonText(request) << ": {\"status\": " << answer.status << ", \"body\": " << JsonText(answer.body)
         << ", \"repeat\": " << answer.repeat << ", \"gzip\": " << (answer.gzip ? "true" : "false")
         << ", \"gzip_zeros\": " << answer.gzipZeros << ", \"stall\": " << (answer.stall ? "true" : "false")
         << ", \"content_type\": " << JsonText(answer.contentType);
    // Left out when empty, so only redirects carry the key.
    if (!answer.location.empty()) json << ", \"location\": " << JsonText(answer.location);
    json << "}";
    comma = ",\n";
  }
  json << "}\n";
  WriteFile(path, json.str());
}

ScenarioServers::~ScenarioServers() {
  if (started_) HttpServers::Stop();
}

// The table is written before Start, which receives its path. Later calls only rewrite it and set
// the environment again.
void ScenarioServers::Serve(const std::map<std::string, Answer>& routes, const std::string& base) {
  WriteRoutes(table_, routes);
  if (!started_) HttpServers::Start(table_);
  started_ = true;
  setenv("HLV_UPDATE_BASE_URL", (base.empty() ? HttpServers::Base(HttpServers::SIGNED) + BASE_PATH : base).c_str(),
         1);
  setenv("HLV_UPDATE_CA_FILE", HttpServers::CAFile().c_str(), 1);
  // English without a country: the locale sent is wx's canonical name.
  setenv("LANG", "C", 1);
  // LC_ALL and LC_MESSAGES both take precedence over LANG, so either one left set would undo the
  // choice of language.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
}

// The texts go in as raw markup, so the caller escapes them. Without plug-ins the list element is
// absent altogether, not empty.
std::string CoreList(const std::string& coreVersion, const std::string& plugins) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<updates><update>Core</update><version>" + coreVersion +
         "</version>" + (plugins.empty() ? std::string() : "<list>" + plugins + "</list>") + "</updates>\n";
}

std::string Details(const std::string& title, const std::string& url, const std::string& note) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update><update>" + title +
         "</update><version>9.0.0.0</version><date>2026-12-01</date><url>" + url + "</url><note>" + note +
         "</note></update>\n";
}

UpdaterRun::UpdaterRun(const ProgramFolder& folder, int check) {
  // Two runs with the same check number from one folder share this file, and the later one
  // truncates it.
  errorFile_ = folder.Path() + "/../stderr-" + std::to_string(check) + "-" + std::to_string(getpid());
  const std::string program = folder.Path() + "/Updater";
  const std::string value = std::to_string(check);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-check"), const_cast<char*>(value.c_str()),
                  nullptr};
  // On failure -1 marks that there is no child, which makes Wait answer false and the destructor
  // do nothing.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

UpdaterRun::~UpdaterRun() {
  // The guard matters: kill with -1 would signal every process the user may signal, and with 0 the
  // test's own process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

// Looks before it checks the deadline, so an ended program is noticed even with no patience left.
// A second call after a success answers false.
bool UpdaterRun::Wait(std::chrono::seconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once collected, the process id may be reused by the system, so it must not be killed or
      // waited for again.
      pid_ = -1;
      signalled_ = WIFSIGNALED(status);
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string UpdaterRun::ErrorText() const { return ReadFile(errorFile_); }

// Drops trailing newlines first, so "a\nb\n\n" gives "b". A text of one line is returned whole,
// and an empty one stays empty.
std::string UpdaterRun::Outcome() const {
  std::string text = ErrorText();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}

std::string WaitForWindow(const std::string& title, std::chrono::seconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    // The title is used as a regular expression, anchored so that longer captions do not match.
    std::string id = hlv::platform::testing::SearchWindows({"--onlyvisible", "--name", "^" + title + "$"});
    if (!id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::string();
}

void ClickVisit(const std::string& window) {
  const hlv::platform::testing::ScreenBox box = hlv::platform::testing::WindowBox(window);
  // The button sits centred in the last row, 10 pixels above the bottom.
  const int x = box.x + box.width / 2, y = box.y + box.height - 25;
  // Without --sync: xdotool waits 15 s for a move to the point the pointer
  // is already at (a second dialog in the place of the first); the server
  // takes the move and the click in order all the same.
  Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

}  // namespace test
}  // namespace Updater
}  // namespace Helvar
