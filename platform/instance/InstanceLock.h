#pragma once
// The single-instance lock: an exclusive flock on a file that the kernel
// holds for the process and drops the moment the process dies (a zombie
// holds nothing), so two starts at the same instant cannot both take it
// and a crashed program's lock never needs to be judged stale.
#include <string>

namespace hlv::platform {

class InstanceLock {
 public:
  enum class Result {
    kTaken,  // this process holds the lock now
    kHeld,   // a living process holds it
    kError,  // the file cannot be opened or locked; `error` says why
  };

  InstanceLock() = default;
  // Releases the lock and removes its file.
  ~InstanceLock();

  // Takes the lock at `path` (made 0600 when missing) without waiting. The
  // file holds the owner's pid for people who look; nobody reads it.
  Result Take(const std::string& path, std::string& error);
  bool IsHeld() const { return fd_ >= 0; }

  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace hlv::platform
