/*
 * Starts test servers as child processes, learns their ports and ends them again, and supplies the
 * file, certificate and Python helpers around them. A server's standard output goes through a pipe
 * that is read for one line, its port, and then closed. Each child leads a process group, which
 * lets the destructor reach its children too. Most helpers report failure through a plain value:
 * port 0, an empty string or false.
 */
#include "api/network/tests/ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Reads byte by byte so that nothing past the line end is consumed. The time-out applies to each
// byte, not to the line; on a time-out or end of file the part read so far is returned.
std::string ReadLine(int fd, int timeoutMs) {
  std::string line;
  char byte = 0;
  pollfd wait{fd, POLLIN, 0};
  while (poll(&wait, 1, timeoutMs) == 1 && read(fd, &byte, 1) == 1 && byte != '\n') line += byte;
  return line;
}
}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& argv, bool portOnFirstLine) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // A group of its own, so that the server's children end with it.
    setpgid(0, 0);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  // The parent's write end must be closed before reading, or a server that dies early would never
  // cause an end of file. The empty line then becomes port 0.
  close(out[1]);
  if (pid_ > 0 && portOnFirstLine) port_ = std::atoi(ReadLine(out[0], 15000).c_str());
  close(out[0]);
}

ServerProcess::~ServerProcess() {
  // Without a child pid_ is -1, and kill(-pid_) would address process 1.
  if (pid_ <= 0) return;
  // A server that does not end within half a second of being asked (dovecot
  // takes seconds to shut down) is killed with its whole group.
  kill(-pid_, SIGTERM);
  // 25 waits of 20 ms make the half second.
  for (int i = 0; i < 25; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Sent even if the leader has already ended, since its children may still run. If the leader was
  // reaped above, the last waitpid just returns with an error.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

// Binds to port 0 so that the kernel picks a port, reads it back and lets it go. The port is not
// reserved, so use it soon; 0 means failure.
int ServerProcess::FreePort() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

bool ServerProcess::WaitForPort(int port) {
  for (int i = 0; i < 200; ++i) {
    // A new socket for each try, as one whose connect failed cannot be relied on for another. 200
    // tries 50 ms apart give the 10 s.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    bool open = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (open) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string ServerScript(const std::string& name) {
  const char* source = std::getenv("HLV_SOURCE_DIR");
  return std::string(source ? source : ".") + "/api/network/tests/servers/" + name;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = "/tmp/hlv-net-XXXXXX";
  if (mkdtemp(pattern.data())) {
    path_ = pattern;
    // mkdtemp creates the folder for its owner alone.
    chmod(path_.c_str(), 0755);
  }
}

ScratchFolder::~ScratchFolder() {
  if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
}

bool MakeCertificates(const std::string& folder) {
  return std::system(("/bin/sh '" + ServerScript("make_certificates.sh") + "' '" + folder + "'").c_str()) == 0;
}

// A file that cannot be opened reads as an empty string, which callers cannot tell from an empty
// file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Script and arguments are put between single quotes for the shell, so none of them may contain
// one. Line breaks are fine.
std::string RunPython(const std::string& script, const std::vector<std::string>& args) {
  std::string command = "/usr/bin/python3 -c '" + script + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    pclose(pipe);
  }
  return output;
}
