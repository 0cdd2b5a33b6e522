/*
 * Stops the threads of another process with ptrace and reads its registers, memory and mappings.
 * Attach comes first: it seizes the threads and opens the process's memory file, which ReadSome
 * prefers over word-wise ptrace reads. Linux ties a tracee to the thread that attached it, so the
 * ptrace calls, including those in the destructor, must come from that same thread.
 */
#include "platform/crash/helper/TracedProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace hlv::platform::crash {

namespace {

std::vector<pid_t> ListThreads(pid_t pid) {
  std::vector<pid_t> threads;
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      // "." and ".." convert to 0 and are dropped. If the folder cannot be opened, the list is
      // empty.
      const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (tid > 0) threads.push_back(tid);
    }
    closedir(dir);
  }
  return threads;
}

}  // namespace

TracedProcess::TracedProcess(pid_t pid) : pid_(pid) {}

TracedProcess::~TracedProcess() {
  // Detaching lets the stopped threads run on.
  for (pid_t tid : threads_) ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
  if (memory_ >= 0) close(memory_);
}

bool TracedProcess::AttachThread(pid_t tid) {
  if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) return false;
  // PTRACE_SEIZE attaches without stopping the thread, so the interrupt is what stops it.
  if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) != 0) {
    ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
    return false;
  }
  int status = 0;
  // Registers can be read only once the stop has been reported. __WALL makes waitpid accept
  // threads made by clone as well as ordinary children.
  while (waitpid(tid, &status, __WALL) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool TracedProcess::Attach() {
  // A thread may start while we attach; go round until the list holds still.
  for (int round = 0; round < 8; ++round) {
    bool added = false;
    for (pid_t tid : ListThreads(pid_)) {
      if (std::find(threads_.begin(), threads_.end(), tid) != threads_.end()) continue;
      if (AttachThread(tid)) {
        threads_.push_back(tid);
        added = true;
      }
    }
    // A round that adds nothing ends the search; the limit of eight bounds it for a process that
    // keeps starting threads.
    if (!added) break;
  }
  const std::string memoryPath = "/proc/" + std::to_string(pid_) + "/mem";
  // If this fails, memory_ is negative and ReadSome falls back to ptrace.
  memory_ = open(memoryPath.c_str(), O_RDONLY | O_CLOEXEC);
  return !threads_.empty();
}

std::optional<CpuContext> TracedProcess::Registers(pid_t tid) const {
  user_regs_struct regs{};
  if (ptrace(PTRACE_GETREGS, tid, nullptr, &regs) != 0) return std::nullopt;
  user_fpregs_struct fpregs{};
  const bool haveFloat = ptrace(PTRACE_GETFPREGS, tid, nullptr, &fpregs) == 0;
  return CpuContext::FromPtrace(regs, haveFloat ? &fpregs : nullptr);
}

std::size_t TracedProcess::ReadSome(std::uint64_t address, void* out, std::size_t size) const {
  if (memory_ >= 0) {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = pread(memory_, static_cast<char*>(out) + done, size - done,
                                static_cast<off_t>(address + done));
      if (got > 0) {
        done += static_cast<std::size_t>(got);
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        // End of file or an error ends the read, and the caller gets the count of bytes read so
        // far.
        break;
      }
    }
    return done;
  }
  // Without /proc/PID/mem, word by word through ptrace.
  std::size_t done = 0;
  while (done < size) {
    // The call returns the word itself, so -1 can be real data. Only errno, cleared beforehand,
    // tells an error apart.
    errno = 0;
    const long word = ptrace(PTRACE_PEEKDATA, pid_, reinterpret_cast<void*>(address + done), nullptr);
    if (errno != 0) break;
    // The last word may be used in part: 10 bytes are copied as 8 and then 2.
    const std::size_t chunk = std::min(sizeof(word), size - done);
    std::copy_n(reinterpret_cast<const char*>(&word), chunk, static_cast<char*>(out) + done);
    done += chunk;
  }
  return done;
}

bool TracedProcess::Read(std::uint64_t address, void* out, std::size_t size) const {
  return ReadSome(address, out, size) == size;
}

std::vector<Mapping> TracedProcess::Mappings() const {
  std::vector<Mapping> mappings;
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t dash = line.find('-');
    if (dash == std::string::npos) continue;
    Mapping m;
    // Parsing stops at the first character that is not a hex digit: for "1000-3000 r-xp" the start
    // ends at the dash and the end at the space. The end address lies just past the mapping.
    m.start = std::strtoull(line.c_str(), nullptr, 16);
    m.end = std::strtoull(line.c_str() + dash + 1, nullptr, 16);
    mappings.push_back(m);
  }
  return mappings;
}

}  // namespace hlv::platform::crash
