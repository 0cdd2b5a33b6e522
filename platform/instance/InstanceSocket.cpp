/*
 * Passes one request from a second start to the running program over a Unix stream socket.
 * RequestShow blocks its caller: it connects, sends the line and polls for the reply until its
 * time is up. On the other side Start binds the path and hands the descriptor to GLib, Accept
 * gives each peer of this user a source, and Serve collects the peer's line and runs the handler.
 * The listener's state has no lock, so its methods belong on the thread that runs the default main
 * context.
 */
#include "platform/instance/InstanceSocket.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace hlv::platform {

namespace {

constexpr char kShowLine[] = "show\n";
constexpr char kOkLine[] = "ok\n";
// A peer that sends more than this without a line end is not one of ours.
constexpr std::size_t kLongestLine = 64;

bool MakeAddress(const std::string& path, sockaddr_un& address) {
  // The path needs room for its closing zero: with the 108 bytes of sun_path on Linux, 107
  // characters fit and 108 are refused.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A connected socket, or -1 with errno set.
int Connect(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // close may change errno, and the callers tell a dead socket from other failures by it.
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = send(fd, text, size, MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ShowAnswer RequestShow(const std::string& path, int timeoutMs) {
  const int fd = Connect(path);
  // A path too long for an address also ends as kNoAnswer, through ENAMETOOLONG.
  if (fd < 0) return errno == ECONNREFUSED || errno == ENOENT ? ShowAnswer::kNoListener : ShowAnswer::kNoAnswer;
  std::string answer;
  bool ok = WriteAll(fd, kShowLine, sizeof kShowLine - 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ok && answer.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[16];
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return answer == kOkLine ? ShowAnswer::kAnswered : ShowAnswer::kNoAnswer;
}

// One connected client. peers_ owns it while its GLib source holds a bare pointer to it, so the
// source must be destroyed before the entry is freed. The deadline is in microseconds of GLib's
// monotonic clock.
struct InstanceListener::Peer {
  InstanceListener* owner;
  int fd;
  GSource* source;
  gint64 deadline;
  std::string line;
};

// GLib calls back through these; they only forward to the listener.
struct ListenerCallbacks {
  static gboolean AcceptReady(gint, GIOCondition, gpointer self) {
    static_cast<InstanceListener*>(self)->Accept();
    return G_SOURCE_CONTINUE;
  }
  static gboolean PeerReady(gint, GIOCondition, gpointer data) {
    auto* peer = static_cast<InstanceListener::Peer*>(data);
    InstanceListener* owner = peer->owner;
    if (owner->Serve(*peer)) return G_SOURCE_CONTINUE;
    owner->Drop(*peer);  // frees the peer and destroys its source
    return G_SOURCE_REMOVE;
  }
};

InstanceListener::InstanceListener() = default;
InstanceListener::~InstanceListener() { Stop(); }

bool InstanceListener::Start(const std::string& path, ShowHandler handler, std::string& error) {
  Stop();
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    error = "socket path too long: " + path;
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (bound != 0 && errno == EADDRINUSE) {
    // bind fails on any existing file, so a trial connection tells a live listener from a
    // leftover; only a refused connection lets the file be removed.
    const int live = Connect(path);
    if (live >= 0) {
      close(live);
      close(fd);
      error = "another program listens at " + path;
      return false;
    }
    if (errno == ECONNREFUSED) {
      unlink(path.c_str());
      bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
      // Connect has overwritten errno; the message below is to name the failed bind.
      errno = EADDRINUSE;
    }
  }
  const int bindErrno = errno;
  // Only this user may connect (the folder is private too; the peer check
  // on accept is the real guard).
  if (bound == 0) chmod(path.c_str(), 0600);
  if (bound != 0 || listen(fd, 8) != 0) {
    error = "cannot listen at " + path + ": " + std::strerror(bound != 0 ? bindErrno : errno);
    if (bound == 0) unlink(path.c_str());
    close(fd);
    return false;
  }
  // Set only once the socket listens, so a failed Start leaves IsListening false and a later Stop
  // does not unlink a socket file that belongs to another program.
  fd_ = fd;
  path_ = path;
  handler_ = std::move(handler);
  watch_ = g_unix_fd_add(fd_, G_IO_IN, &ListenerCallbacks::AcceptReady, this);
  return true;
}

void InstanceListener::Stop() {
  while (!peers_.empty()) Drop(*peers_.front());
  if (watch_ != 0) g_source_remove(watch_);
  watch_ = 0;
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
  fd_ = -1;
}

void InstanceListener::Accept() {
  for (;;) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // EAGAIN: all taken
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
      close(fd);
      continue;
    }
    auto entry = std::make_unique<Peer>();
    Peer* client = entry.get();
    client->owner = this;
    client->fd = fd;
    client->deadline = g_get_monotonic_time() + gint64{kLineDeadlineMs} * 1000;
    client->source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
    // The source also wakes at the deadline, so a silent peer is dropped
    // without a timer of its own.
    g_source_set_ready_time(client->source, client->deadline);
    // The list holds pointers, so client keeps its address when entry moves into peers_.
    g_source_set_callback(client->source, G_SOURCE_FUNC(&ListenerCallbacks::PeerReady), client,
                          nullptr);
    g_source_attach(client->source, nullptr);
    peers_.push_back(std::move(entry));
  }
}

// Reads until the socket is empty, a line end arrives or the line passes kLongestLine. With 100
// bytes and no line end the length goes 32, 64, 96; 96 is over 64, so the peer is dropped with the
// rest unread.
bool InstanceListener::Serve(Peer& peer) {
  char buffer[32];
  for (;;) {
    const ssize_t got = recv(peer.fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    if (got <= 0) return false;
    peer.line.append(buffer, static_cast<std::size_t>(got));
    if (peer.line.find('\n') != std::string::npos || peer.line.size() > kLongestLine) break;
  }
  const std::size_t end = peer.line.find('\n');
  if (end == std::string::npos) return peer.line.size() <= kLongestLine && g_get_monotonic_time() < peer.deadline;
  // Bytes after the first line end are ignored, and the handler runs only for an exact match. The
  // peer is dropped after its line whatever the result, so a refusal reaches the other side as a
  // close without an answer.
  if (peer.line.compare(0, end + 1, kShowLine) == 0 && handler_ && handler_())
    WriteAll(peer.fd, kOkLine, sizeof kOkLine - 1);
  return false;
}

void InstanceListener::Drop(Peer& peer) {
  for (auto entry = peers_.begin(); entry != peers_.end(); ++entry) {
    if (entry->get() != &peer) continue;
    // Destroyed before the close, so GLib does not poll a closed descriptor. The unref gives back
    // the reference from g_unix_fd_source_new; the context held its own.
    g_source_destroy(peer.source);
    g_source_unref(peer.source);
    close(peer.fd);
    peers_.erase(entry);
    return;
  }
}

}  // namespace hlv::platform
