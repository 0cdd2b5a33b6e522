#pragma once
// What the updater's tests share: a temporary program folder, the update
// server's scenario table on the loopback servers, and runs of the real
// program.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace Helvar {
namespace Updater {
namespace test {

// The core's version text as the requests carry it.
constexpr const char* CORE_VERSION = "0.3.2.44200";
// The path of the update server's base on the loopback servers.
constexpr const char* BASE_PATH = "/zaq-utils/updater/";
// The paths of the list and details requests on the loopback servers.
inline const std::string LIST = std::string(BASE_PATH) + "list.php";
inline const std::string CHECK = std::string(BASE_PATH) + "check.php";
// The "good" fixture plug-in: its id and version.
constexpr const char* GOOD_ID = "5E570001-7E57-4A11-8000-000000000001";
constexpr const char* GOOD_VERSION = "1.2.3.4";

// A program folder under /tmp whose path is longer than 255 characters:
// a copy of the Updater program, links to its libraries, its catalog and
// picture; removed with everything in it.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Installs a fixture module (a path) as Plugins/<folder>/addon64.so.
  void AddPlugin(const std::string& folder, const std::string& module) const;
  // Writes `bytes` as Plugins/<folder>/addon64.so.
  void AddBrokenPlugin(const std::string& folder, const std::string& bytes) const;

 private:
  std::string root_, path_;
};

// One answer of the scenario table (see http_server.py).
struct Answer {
  int status = 200;
  std::string body;
  long repeat = 1;
  bool gzip = false;
  long gzipZeros = 0;
  std::string location;
  bool stall = false;
  std::string contentType = "application/xml";
};
// An XML document answered with 200.
Answer Body(const std::string& body);
// Request path (with or without its query) -> answer, written as the
// servers' JSON table into `path`.
void WriteRoutes(const std::string& path, const std::map<std::string, Answer>& routes);

// The loopback servers answering from a scenario table beside a program
// folder, started at the first Serve and stopped with this object, and the
// environment that points `Updater` at them.
class ScenarioServers {
 public:
  explicit ScenarioServers(const ProgramFolder& folder) : table_(folder.Path() + "/../routes.json") {}
  ~ScenarioServers();
  ScenarioServers(const ScenarioServers&) = delete;
  ScenarioServers& operator=(const ScenarioServers&) = delete;

  // Serves `routes` and points the updater at the signed server (or at
  // `base` when given), in English without a country.
  void Serve(const std::map<std::string, Answer>& routes, const std::string& base = std::string());

 private:
  std::string table_;
  bool started_ = false;
};

// The list and details documents of the update server.
std::string CoreList(const std::string& coreVersion, const std::string& plugins = std::string());
std::string Details(const std::string& title, const std::string& url, const std::string& note);

// A run of `Updater -check N` from a program folder, its standard error in
// a file.
class UpdaterRun {
 public:
  UpdaterRun(const ProgramFolder& folder, int check);
  ~UpdaterRun();
  UpdaterRun(const UpdaterRun&) = delete;
  UpdaterRun& operator=(const UpdaterRun&) = delete;

  // True once the program ended within `patience`; `signalled` tells
  // whether a signal ended it.
  bool Wait(std::chrono::seconds patience);
  bool Signalled() const { return signalled_; }
  std::string ErrorText() const;
  pid_t pid() const { return pid_; }
  // The last line of standard error.
  std::string Outcome() const;

 private:
  pid_t pid_ = -1;
  bool signalled_ = false;
  std::string errorFile_;
};

// The id of the mapped window named `title`, "" when none appears within
// `patience`.
std::string WaitForWindow(const std::string& title, std::chrono::seconds patience);
// Clicks the centre of the dialog's bottom button row (the Visit button).
void ClickVisit(const std::string& window);

}  // namespace test
}  // namespace Updater
}  // namespace Helvar
