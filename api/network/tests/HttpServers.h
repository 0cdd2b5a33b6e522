#pragma once
// Our loopback HTTP(S) servers, shared by the tests of one binary: plain
// HTTP, and HTTPS with a certificate signed by the test CA, a self-signed
// one, and one for another host.
#include <memory>
#include <string>

#include <wx/stream.h>

#include "api/network/tests/ServerProcess.h"

class HttpServers {
 public:
  enum Kind { PLAIN, SIGNED, SELF_SIGNED, OTHER_HOST };

  // `routes`, when not empty, names the servers' JSON scenario table, read
  // at every request (see http_server.py).
  static void Start(const std::string& routes = std::string());
  static void Stop();
  // "http://127.0.0.1:PORT" or "https://...", without a trailing slash.
  static std::string Base(Kind kind);
  static std::string CAFile();
  // The request paths the servers have seen, one a line.
  static std::string PathLog();

 private:
  static std::unique_ptr<ScratchFolder> folder_;
  static std::unique_ptr<ServerProcess> servers_[4];
};

// The XML document the "/xml" route serves.
extern const char SERVED_XML[];
// Everything left in `stream`.
std::string ReadAll(wxInputStream& stream);
