/*
 * Starts programs directly with posix_spawnp and hands URIs and desktop entries to GIO. Each
 * function that can fail returns false and puts a readable reason in its error argument.
 * OpenDefault uses HasScheme and Classify to decide what kind of target it was given before
 * building a URI. Children from Spawn are collected by a GLib child watch, so the default main
 * context has to run for them to be reaped.
 */
#include "platform/process/Launch.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

extern char** environ;

namespace hlv::platform::process {

namespace {

template <typename T>
struct GDeleter {
  // Drops one reference; unique_ptr skips this call when it holds null.
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GDeleter<T>>;

// Never empty: the caller logs it as the reason.
std::string TakeError(GError* failure) {
  // Takes ownership of the error: the message is copied before the error is freed, so callers must
  // not touch it afterwards.
  std::string text = failure && failure->message && *failure->message ? failure->message : "unknown failure";
  if (failure) g_error_free(failure);
  return text;
}

// Started programs are ours to reap; GLib does it from the main loop.
void Reap(GPid pid) {
  // The watch fires once, after GLib has collected the exit status; until then an ended child
  // stays a zombie.
  g_child_watch_add(pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// "scheme:" as RFC 3986 spells a scheme.
bool HasScheme(const std::string& text) {
  // "mailto:x" passes, "/tmp/a:b" fails on its first character, and "a/b:c" fails at the slash
  // inside the loop.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || !g_ascii_isalpha(text[0])) return false;
  for (std::size_t i = 1; i < colon; ++i)
    if (!g_ascii_isalnum(text[i]) && text[i] != '+' && text[i] != '-' && text[i] != '.') return false;
  return true;
}

}  // namespace

FileKind Classify(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
  // missing.
  if (path.empty() || stat(path.c_str(), &info) != 0) return FileKind::Missing;
  // Tested before the execute permission, because a desktop entry may also carry that bit and
  // would then be taken for a program.
  if (S_ISREG(info.st_mode) && EndsWith(path, ".desktop")) return FileKind::DesktopEntry;
  // Folders usually have the execute bit too, so only regular files may count as programs.
  if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) return FileKind::Executable;
  return FileKind::Other;
}

bool Spawn(const std::vector<std::string>& argv, const std::string& workDir, std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program";
    return false;
  }
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlive the spawn call; the array must end in
  // null.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The directory changes in the child only; this process keeps its own.
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // A clean signal state and a session of its own: the program must not
  // inherit our blocked signals or die with our terminal.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default action
  // explicitly.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these flags the mask and the default set stored above would have no effect.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  // The failure comes back as the return value, not through errno, which is why strerror gets rc.
  const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    error = argv[0] + ": " + std::strerror(rc);
    return false;
  }
  Reap(pid);
  return true;
}

bool SplitCommandLine(const std::string& line, std::vector<std::string>& argv, std::string& error) {
  gint count = 0;
  gchar** parts = nullptr;
  GError* failure = nullptr;
  if (!g_shell_parse_argv(line.c_str(), &count, &parts, &failure)) {
    error = TakeError(failure);
    return false;
  }
  // Copies the words, so the GLib array can be freed right after.
  argv.assign(parts, parts + count);
  g_strfreev(parts);
  return true;
}

bool OpenDefault(const std::string& target, std::string& error) {
  std::string uri = target;
  if (!HasScheme(target)) {
    if (Classify(target) != FileKind::Missing) {
      // GFile makes a relative path absolute and escapes characters such as spaces, which plain
      // concatenation would not.
      GPtr<GFile> file(g_file_new_for_path(target.c_str()));
      gchar* text = g_file_get_uri(file.get());
      uri = text;
      g_free(text);
    } else if (target[0] == '/') {
      // A path that is gone: a browser showing "http:///..." helps nobody.
      error = target + ": no such file or folder";
      return false;
    } else {
      uri = "http://" + target;
    }
  }
  GError* failure = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure)) {
    error = TakeError(failure);
    return false;
  }
  return true;
}

bool LaunchDesktopEntry(const std::string& path, std::string& error) {
  GPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(path.c_str()));
  if (!entry) {
    error = path + ": not a valid desktop entry";
    return false;
  }
  GError* failure = nullptr;
  // The entry is started without files or a launch context.
  if (!g_app_info_launch(G_APP_INFO(entry.get()), nullptr, nullptr, &failure)) {
    error = TakeError(failure);
    return false;
  }
  return true;
}

}  // namespace hlv::platform::process
