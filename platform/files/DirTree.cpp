/*
 * Deletes and moves folder trees by walking them through descriptors: each entry is named relative
 * to its already opened parent folder, not by its full path. The public functions split a path
 * with Parent and BaseName, open the parent and hand the entry name to a recursive helper. A move
 * tries a plain rename first and falls back to CopyAt only when that reports EXDEV; RemoveAt then
 * deletes the source, or the partial copy if copying failed.
 */
#include "platform/files/DirTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace hlv::platform {

namespace {

// The names are collected before the caller acts on them, so entries are not deleted while readdir
// is still walking the folder.
std::vector<std::string> Entries(int folder_fd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and the
  // caller's folder_fd stays usable for the *at calls.
  const int fd = dup(folder_fd);
  if (fd < 0) return names;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// Removes the entry `name` of the folder `parent_fd`; a folder is opened
// with O_NOFOLLOW so a link is never entered.
bool RemoveAt(int parent_fd, const std::string& name) {
  struct stat info {};
  if (fstatat(parent_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // The look above did not follow links, so a link to a folder is not S_ISDIR here and is unlinked
  // like a file.
  if (!S_ISDIR(info.st_mode)) return unlinkat(parent_fd, name.c_str(), 0) == 0;
  const int fd = openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  // RemoveAt stands before `&& ok` so that one failed child does not keep its siblings from being
  // removed.
  for (const std::string& child : Entries(fd)) ok = RemoveAt(fd, child) && ok;
  close(fd);
  return ok && unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) == 0;
}

bool CopyFileContent(int from_fd, int to_fd) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(from_fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take less than it was given: if 65536 bytes were read and 40000 written, the next
    // turn writes the remaining 25536 from offset 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to_fd, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

// Copies the entry `name` of `from_parent` to `to_name` in `to_parent`:
// folders recursively, files with their content and mode, links as links.
// Other kinds (devices, sockets, pipes) are not copied and fail the move.
bool CopyAt(int from_parent, const std::string& name, int to_parent, const std::string& to_name) {
  struct stat info {};
  if (fstatat(from_parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // Taken before the content is read, since reading may itself change the access time.
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (S_ISLNK(info.st_mode)) {
    // One byte more than the reported length: a 7-byte target gets 8 bytes, so a result of 8 shows
    // that the link grew and may be cut, and the copy fails.
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    const ssize_t length = readlinkat(from_parent, name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return false;
    target[static_cast<std::size_t>(length)] = '\0';
    return symlinkat(target.data(), to_parent, to_name.c_str()) == 0;
  }
  if (S_ISREG(info.st_mode)) {
    const int in = openat(from_parent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const int out = openat(to_parent, to_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 07777);
    bool ok = out >= 0 && CopyFileContent(in, out);
    if (out >= 0) {
      // The mode passed to openat was narrowed by the umask, so it is set again here. The times
      // follow the content because writing changes them.
      ok = fchmod(out, info.st_mode & 07777) == 0 && ok;
      futimens(out, times);
      // close comes first in the expression so that it runs even after a failure; it can also
      // report a late write error.
      ok = close(out) == 0 && ok;
    }
    close(in);
    return ok;
  }
  if (!S_ISDIR(info.st_mode)) return false;
  const int in = openat(from_parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  // Starts as 0700 so that children can be created even when the source folder is, say, 0555; the
  // real mode is set once they are in.
  bool ok = mkdirat(to_parent, to_name.c_str(), 0700) == 0;
  const int out = ok ? openat(to_parent, to_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  ok = out >= 0;
  if (ok) {
    for (const std::string& child : Entries(in)) {
      if (!CopyAt(in, child, out, child)) {
        ok = false;
        break;
      }
    }
    // Creating children updates the folder's modification time, so its times can only be set after
    // the loop.
    ok = fchmod(out, info.st_mode & 07777) == 0 && ok;
    futimens(out, times);
    close(out);
  }
  close(in);
  return ok;
}

// `path` without trailing separators ("/" stays "/").
std::string Trimmed(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  return end == std::string::npos ? path.substr(0, 1) : path.substr(0, end + 1);
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string Parent(const std::string& path) {
  const std::string trimmed = Trimmed(path);
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::string trimmed = Trimmed(path);
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole name is returned.
  return trimmed.substr(trimmed.rfind('/') + 1);
}

// Recurses upwards until something exists, then creates folders on the way back: with only "/a"
// present, "/a/b/c" makes "/a/b" first. EEXIST covers a folder that someone else created in
// between.
bool MakeParents(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = Parent(path);
  if (parent != path && !MakeParents(parent)) return false;
  return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// True when `inner` is `outer` or lies below it, judged on the real paths.
bool IsInside(const std::string& outer, const std::string& inner) {
  char* outer_real = realpath(outer.c_str(), nullptr);
  // `inner` need not exist yet and realpath would fail on it, so its parent is resolved and the
  // last name appended.
  char* inner_parent_real = realpath(Parent(inner).c_str(), nullptr);
  bool inside = false;
  if (outer_real && inner_parent_real) {
    const std::string a = outer_real;
    const std::string b = std::string(inner_parent_real) + "/" + BaseName(inner);
    // Comparing with the slash included keeps "/x/ab" from counting as inside "/x/a".
    inside = b == a || b.compare(0, a.size() + 1, a + "/") == 0 || a == "/";
  }
  free(outer_real);
  free(inner_parent_real);
  return inside;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  if (path.empty() || Trimmed(path) == "/") return false;
  const std::string parent = Parent(path);
  const int parent_fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) return false;
  const bool ok = RemoveAt(parent_fd, BaseName(path));
  close(parent_fd);
  return ok;
}

bool MoveTree(const std::string& from, const std::string& to) {
  struct stat info {};
  if (from.empty() || to.empty() || Trimmed(from) == "/" || lstat(from.c_str(), &info) != 0) return false;
  // lstat also finds a dangling link. The check is needed because rename would replace an existing
  // file or an empty folder.
  if (lstat(to.c_str(), &info) == 0) return false;
  if (!MakeParents(Parent(to))) return false;
  // Has to follow MakeParents, as IsInside resolves the parent of `to` on disk.
  if (IsInside(from, to)) return false;
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  const int from_parent = open(Parent(from).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int to_parent = open(Parent(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = from_parent >= 0 && to_parent >= 0 && CopyAt(from_parent, BaseName(from), to_parent, BaseName(to));
  if (ok) {
    // Deleting starts only after the whole copy succeeded. If it fails, the result is false
    // although `to` is complete.
    ok = RemoveAt(from_parent, BaseName(from));
  } else if (to_parent >= 0) {
    RemoveAt(to_parent, BaseName(to));  // the partial copy; `from` is whole
  }
  if (from_parent >= 0) close(from_parent);
  if (to_parent >= 0) close(to_parent);
  return ok;
}

}  // namespace hlv::platform
