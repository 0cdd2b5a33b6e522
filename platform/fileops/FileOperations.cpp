/*
 * Walks folder trees itself and leaves each single file or link to a synchronous GIO call that
 * reports back into the caller's callbacks. CopyPath goes through CopyEntry, which sends real
 * folders to CopyTree and the rest to Transfer; CopyTree calls CopyEntry again for what it lists.
 * MovePath first tries one Transfer for the whole source and falls back to CopyTree plus removal.
 * The byte count `done` runs by reference through them, so a caller can carry it over several
 * paths against one total.
 */
#include "platform/fileops/FileOperations.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace hlv::platform {

namespace {

namespace fs = std::filesystem;

// Empty outside tests, which lets every copy through. It also reaches the copies a move falls back
// to, but not the direct move.
std::function<bool(const std::string&)> g_copy_failure_hook;

// Skipped entries still count as done for a copy, but a move keeps the
// source of a folder that lost any of them.
enum class Step { kDone, kSkipped, kFailed, kCancelled };

struct FileRef {
  explicit FileRef(const std::string& path) : file(g_file_new_for_path(path.c_str())) {}
  ~FileRef() { g_object_unref(file); }
  FileRef(const FileRef&) = delete;
  FileRef& operator=(const FileRef&) = delete;
  GFile* file;
};

// A cancelled handle stays cancelled, so Transfer makes a new one for each attempt.
struct Cancellable {
  Cancellable() : handle(g_cancellable_new()) {}
  ~Cancellable() { g_object_unref(handle); }
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  GCancellable* handle;
};

struct Progress {
  const FileOpCallbacks& callbacks;
  std::uint64_t before;
  std::uint64_t total;
  GCancellable* cancel;
};

// GIO counts from zero for each file, so the bytes finished earlier are added: with 300 before and
// 50 of this file, the caller sees 350. A false answer only sets the cancellable; GIO then ends
// the call with G_IO_ERROR_CANCELLED, which Transfer turns into kCancelled.
void OnProgress(goffset current, goffset, gpointer data) {
  auto* progress = static_cast<Progress*>(data);
  if (progress->callbacks.progress &&
      !progress->callbacks.progress(progress->before + static_cast<std::uint64_t>(current), progress->total))
    g_cancellable_cancel(progress->cancel);
}

// lstat looks at the entry itself, so a link counts as existing even when what it points to is
// gone.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// A link to a folder is not a real folder: it is copied as a link, and never walked or merged
// into.
bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::uint64_t BytesOf(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error) return 0;
  if (fs::is_regular_file(status)) return fs::file_size(path, error);
  if (!fs::is_directory(status)) return 0;
  std::uint64_t bytes = 0;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    // is_regular_file follows links, hence the second test: a link's target must not be counted,
    // as only the link is copied.
    if (it->is_regular_file(ignored) && !it->is_symlink(ignored)) bytes += it->file_size(ignored);
  }
  return bytes;
}

// kDone here means go ahead and replace. Without a conflict callback nothing is overwritten: the
// entry is skipped.
Step Ask(const FileOpCallbacks& callbacks, const std::string& target) {
  switch (callbacks.conflict ? callbacks.conflict(target) : Conflict::kSkip) {
    case Conflict::kReplace: return Step::kDone;
    case Conflict::kSkip: return Step::kSkipped;
    case Conflict::kCancel: break;
  }
  return Step::kCancelled;
}

// One GIO copy or move of a single entry, asking on a conflict.
Step Transfer(bool move, const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
              std::uint64_t& done, std::uint64_t total, bool& wouldRecurse) {
  wouldRecurse = false;
  if (!move && g_copy_failure_hook && g_copy_failure_hook(source)) return Step::kFailed;
  // Measured before the call, since a successful move leaves nothing at the source to measure. For
  // a folder this is the whole tree, which a rename moves in one step.
  const std::uint64_t bytes = BytesOf(source);
  const bool existed = Exists(target);
  int flags = G_FILE_COPY_NOFOLLOW_SYMLINKS;
  for (;;) {
    FileRef from(source), to(target);
    Cancellable cancel;
    Progress progress{callbacks, done, total, cancel.handle};
    GError* error = nullptr;
    const gboolean ok = move ? g_file_move(from.file, to.file, static_cast<GFileCopyFlags>(flags), cancel.handle,
                                           OnProgress, &progress, &error)
                             : g_file_copy(from.file, to.file, static_cast<GFileCopyFlags>(flags), cancel.handle,
                                           OnProgress, &progress, &error);
    if (ok) {
      done += bytes;
      return Step::kDone;
    }
    // Codes mean something only within their domain; -1 matches none of the G_IO_ERROR values
    // tested below.
    const int code = error->domain == G_IO_ERROR ? error->code : -1;
    g_error_free(error);
    if (code == G_IO_ERROR_EXISTS && !(flags & G_FILE_COPY_OVERWRITE)) {
      const Step answer = Ask(callbacks, target);
      if (answer != Step::kDone) {
        // Skipped bytes count as done, so the progress can still reach the total.
        if (answer == Step::kSkipped) done += bytes;
        return answer;
      }
      // The second attempt overwrites, and with the flag set the conflict is not asked again.
      flags |= G_FILE_COPY_OVERWRITE;
      continue;
    }
    if (code == G_IO_ERROR_WOULD_RECURSE || code == G_IO_ERROR_WOULD_MERGE) {
      // Tells MovePath that this kFailed calls for a tree copy, so the flag must be looked at
      // before the step.
      wouldRecurse = true;
      return Step::kFailed;
    }
    // A copy cut short must not stay behind looking like the file (while
    // the source is still there, what the target holds is a partial copy).
    if (!existed && Exists(target) && Exists(source)) g_file_delete(to.file, nullptr, nullptr);
    return code == G_IO_ERROR_CANCELLED ? Step::kCancelled : Step::kFailed;
  }
}

Step CopyTree(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
              std::uint64_t& done, std::uint64_t total);

Step CopyEntry(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
               std::uint64_t& done, std::uint64_t total) {
  if (IsRealFolder(source)) return CopyTree(source, target, callbacks, done, total);
  bool wouldRecurse = false;
  return Transfer(false, source, target, callbacks, done, total, wouldRecurse);
}

// A folder merges into an existing folder; the entries decide one by one.
Step CopyTree(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
              std::uint64_t& done, std::uint64_t total) {
  // A file or link stands where the folder must go. GIO is not asked to overwrite it here, so it
  // is deleted first, once the caller agrees.
  if (Exists(target) && !IsRealFolder(target)) {
    const Step answer = Ask(callbacks, target);
    if (answer != Step::kDone) return answer;
    FileRef old(target);
    if (!g_file_delete(old.file, nullptr, nullptr)) return Step::kFailed;
  }
  std::error_code error;
  if (!IsRealFolder(target) && !fs::create_directory(target, error)) return Step::kFailed;
  // The names are gathered first, so no directory stays open while the recursion goes down.
  std::vector<std::string> names;
  for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  if (error) return Step::kFailed;
  bool skipped = false;
  for (const std::string& name : names) {
    const Step step = CopyEntry(source + "/" + name, target + "/" + name, callbacks, done, total);
    // A failure or cancel stops the remaining entries and leaves what was already copied; a skip
    // is only remembered and passed up to the top folder.
    if (step == Step::kFailed || step == Step::kCancelled) return step;
    skipped = skipped || step == Step::kSkipped;
  }
  return skipped ? Step::kSkipped : Step::kDone;
}

// A skip is the caller's own choice and counts as success, so a move can answer kDone with its
// source still in place.
FileOpResult ResultOf(Step step) {
  switch (step) {
    case Step::kDone:
    case Step::kSkipped: return FileOpResult::kDone;
    case Step::kCancelled: return FileOpResult::kCancelled;
    case Step::kFailed: break;
  }
  return FileOpResult::kFailed;
}

}  // namespace

std::uint64_t TotalBytes(const std::vector<std::string>& paths) {
  std::uint64_t bytes = 0;
  for (const std::string& path : paths) bytes += BytesOf(path);
  return bytes;
}

// Compares whole path components, not characters: "/a/bc" is not within "/a/b", while "/a/b/c" and
// "/a/b" itself are. A `folder` that does not exist gives false.
bool LiesWithin(const std::string& path, const std::string& folder) {
  std::error_code error;
  const fs::path outer = fs::canonical(folder, error);
  if (error) return false;
  const fs::path inner = fs::weakly_canonical(path, error);
  if (error) return false;
  auto step = inner.begin();
  for (const fs::path& part : outer) {
    if (step == inner.end() || *step != part) return false;
    ++step;
  }
  return true;
}

FileOpResult CopyPath(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
                      std::uint64_t& done, std::uint64_t total) {
  if (!Exists(source)) return FileOpResult::kFailed;
  return ResultOf(CopyEntry(source, target, callbacks, done, total));
}

FileOpResult MovePath(const std::string& source, const std::string& target, const FileOpCallbacks& callbacks,
                      std::uint64_t& done, std::uint64_t total) {
  if (!Exists(source)) return FileOpResult::kFailed;
  bool wouldRecurse = false;
  const std::uint64_t before = done;
  const Step step = Transfer(true, source, target, callbacks, done, total, wouldRecurse);
  if (!wouldRecurse) return ResultOf(step);
  // A folder across file systems, or onto a folder: copy the tree, then
  // remove the source only when all of it arrived.
  done = before;
  const Step copied = CopyTree(source, target, callbacks, done, total);
  // One skipped entry deep in the tree makes this kSkipped, and then the whole source stays,
  // including the entries that were copied.
  if (copied == Step::kDone) {
    std::error_code error;
    fs::remove_all(source, error);
    if (error) return FileOpResult::kFailed;
  }
  return ResultOf(copied);
}

bool RenamePath(const std::string& source, const std::string& target) {
  if (!Exists(source) || Exists(target)) return false;
  FileRef from(source), to(target);
  // The no-fallback flag makes GIO fail rather than copy and delete when a plain rename is
  // impossible.
  return g_file_move(from.file, to.file,
                     static_cast<GFileCopyFlags>(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_NO_FALLBACK_FOR_MOVE),
                     nullptr, nullptr, nullptr, nullptr);
}

bool TrashPath(const std::string& path) {
  if (!Exists(path)) return false;
  FileRef file(path);
  return g_file_trash(file.file, nullptr, nullptr);
}

// An empty function removes the hook; it is global, so a test has to clear it for the next.
void SetCopyFailureHookForTest(std::function<bool(const std::string& source)> hook) {
  g_copy_failure_hook = std::move(hook);
}

}  // namespace hlv::platform
