#pragma once
// Debian's dovecot as a POP3 server of our own: a configuration in a scratch
// folder, one account ("alice", password "secret") with a maildir, and
// listeners for plain POP3 (STLS offered) and POP3S.
#include <memory>
#include <string>
#include <vector>

#include "api/network/tests/ServerProcess.h"

class DovecotServer {
 public:
  // The messages are written to the maildir in this order (they become
  // numbers 1, 2, ...).
  explicit DovecotServer(const std::vector<std::string>& messages);
  ~DovecotServer();

  int PlainPort() const { return plain_port_; }
  int SecurePort() const { return secure_port_; }
  std::string CAFile() const { return folder_.path() + "/ca.crt"; }
  bool Running() const { return running_; }
  std::string LogText() const { return ReadFile(folder_.path() + "/dovecot.log"); }

 private:
  ScratchFolder folder_;
  int plain_port_ = 0;
  int secure_port_ = 0;
  bool running_ = false;
  std::unique_ptr<ServerProcess> process_;
};
