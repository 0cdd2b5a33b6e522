#pragma once
// The single-instance channel: the running program listens on a Unix
// stream socket; a second start connects, sends "show\n" and waits for
// "ok\n". The listener lives on the UI thread's GLib main context (a
// descriptor watch, no thread) and serves only processes of this user.
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace hlv::platform {

enum class ShowAnswer {
  kAnswered,    // "ok\n" came back: a running program took the request
  kNoListener,  // nobody listens there (no socket, or one left by a crash)
  kNoAnswer,    // someone listens but did not answer in time
};

// Asks the program listening at `path` to show itself; waits at most
// `timeoutMs` for its answer.
ShowAnswer RequestShow(const std::string& path, int timeoutMs);

class InstanceListener {
 public:
  // Runs on the UI thread for each "show" line; true answers "ok\n".
  using ShowHandler = std::function<bool()>;

  // How long a connected peer has to send its line.
  static constexpr int kLineDeadlineMs = 2000;

  InstanceListener();
  ~InstanceListener();

  // Listens at `path` on the default main context. A socket file that
  // refuses connections (left by a crashed program) is replaced; a live
  // listener there is not, and false is returned with the reason.
  bool Start(const std::string& path, ShowHandler handler, std::string& error);
  // Stops listening, drops connected peers and removes the socket file.
  void Stop();
  bool IsListening() const { return fd_ >= 0; }

  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  struct Peer;

 private:
  friend struct ListenerCallbacks;
  void Accept();
  // True while the peer should stay connected.
  bool Serve(Peer& peer);
  void Drop(Peer& peer);

  int fd_ = -1;
  unsigned watch_ = 0;
  std::string path_;
  ShowHandler handler_;
  std::list<std::unique_ptr<Peer>> peers_;
};

}  // namespace hlv::platform
