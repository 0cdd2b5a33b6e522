/*
 * Runs four Python web servers for a test suite and hands out what the tests need to reach and
 * check them. Start makes the scratch folder and the certificates first, then the servers, which
 * share one path log in that folder. Base, CAFile and PathLog read this static state, so they may
 * be called only between Start and Stop.
 */
#include "api/network/tests/HttpServers.h"

std::unique_ptr<ScratchFolder> HttpServers::folder_;
std::unique_ptr<ServerProcess> HttpServers::servers_[4];

const char SERVED_XML[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<updates version=\"1\"><item name=\"core\">0.3.2</item></updates>\n";

void HttpServers::Start(const std::string& routes) {
  folder_ = std::make_unique<ScratchFolder>();
  const std::string& dir = folder_->path();
  MakeCertificates(dir);
  // Indexed by Kind, so the order must match the enum; the null entry leaves PLAIN without TLS
  // arguments.
  const char* certificates[] = {nullptr, "server", "selfsigned", "otherhost"};
  for (int kind = PLAIN; kind <= OTHER_HOST; ++kind) {
    std::vector<std::string> argv{"/usr/bin/python3", ServerScript("http_server.py"), "--log", dir + "/paths.log"};
    if (!routes.empty()) argv.insert(argv.end(), {"--routes", routes});
    if (certificates[kind]) {
      argv.insert(argv.end(), {"--cert", dir + "/" + certificates[kind] + ".crt", "--key",
                               dir + "/" + certificates[kind] + ".key"});
    }
    servers_[kind] = std::make_unique<ServerProcess>(argv, true);
  }
}

void HttpServers::Stop() {
  // The servers end before the folder that holds their log and keys is removed.
  for (auto& server : servers_) server.reset();
  folder_.reset();
}

std::string HttpServers::Base(Kind kind) {
  return std::string(kind == PLAIN ? "http" : "https") + "://127.0.0.1:" + std::to_string(servers_[kind]->port());
}

std::string HttpServers::CAFile() { return folder_->path() + "/ca.crt"; }

std::string HttpServers::PathLog() { return ReadFile(folder_->path() + "/paths.log"); }

std::string ReadAll(wxInputStream& stream) {
  std::string bytes;
  char chunk[65536];
  while (true) {
    std::size_t got = stream.Read(chunk, sizeof chunk).LastRead();
    bytes.append(chunk, got);
    // The chunk is appended before this test, so a short last read that also hits the end is kept.
    if (got == 0 || !stream.IsOk()) return bytes;
  }
}
