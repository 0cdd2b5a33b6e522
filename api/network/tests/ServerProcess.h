#pragma once
// A loopback server run as a child process for one test fixture: started in
// set-up, terminated and reaped in tear-down.
#include <sys/types.h>

#include <string>
#include <vector>

class ServerProcess {
 public:
  // Starts `argv` (argv[0] is a path). With `portOnFirstLine` the server
  // prints its port on the first line of its output.
  ServerProcess(const std::vector<std::string>& argv, bool portOnFirstLine);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // 0 when the server did not tell one in time.
  int port() const { return port_; }

  // A port on 127.0.0.1 that nothing listens on right now.
  static int FreePort();
  // True once something accepts connections on the port (within 10 s).
  static bool WaitForPort(int port);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The folder of the test servers' scripts in the source tree.
std::string ServerScript(const std::string& name);
// A fresh folder that is removed with everything in it; dovecot's users can
// read it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Test certificates made by openssl in `folder` (see make_certificates.sh).
bool MakeCertificates(const std::string& folder);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The standard output of `/usr/bin/python3 -c script args...`.
std::string RunPython(const std::string& script, const std::vector<std::string>& args);
