/*
 * Carries three signals out of signal context to the main loop through a pipe, one byte per
 * signal. Install builds the pipe and its watch before it sets the signal handlers, and Uninstall
 * puts the old handlers back before it closes the pipe, so a signal that arrives in between still
 * finds a pipe to write to.
 */
#include "platform/instance/QuitSignals.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hlv::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
unsigned g_watch = 0;
struct sigaction g_previous[3];
QuitSignals::Handler* g_handler = nullptr;

void OnSignal(int number) {
  // write may change errno, and the interrupted code may be about to read its own.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds a request; losing this one changes nothing.
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  errno = saved;
}

gboolean OnPipeReady(gint fd, GIOCondition, gpointer) {
  unsigned char bytes[16];
  ssize_t got;
  // The read end is non-blocking, so the loop ends with -1 once the pipe is empty.
  while ((got = read(fd, bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < got; ++i)
      if (g_handler && *g_handler) (*g_handler)(bytes[i]);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool QuitSignals::Install(Handler handler, std::string& error) {
  if (g_handler) {
    *g_handler = std::move(handler);
    return true;
  }
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  g_handler = new Handler(std::move(handler));
  g_watch = g_unix_fd_add(g_pipe[0], G_IO_IN, &OnPipeReady, nullptr);
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // g_previous[i] belongs to kSignals[i]; Uninstall relies on the same order.
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
  return true;
}

void QuitSignals::Uninstall() {
  if (!g_handler) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_source_remove(g_watch);
  g_watch = 0;
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  delete g_handler;
  g_handler = nullptr;
}

}  // namespace hlv::platform
