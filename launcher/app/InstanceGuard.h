#pragma once
// One running program per user. A second start first asks the running
// program (through its socket) to show its launcher; when nobody answers,
// the instance lock decides whether another program is still starting or
// ending. The running program listens from the end of
// its start-up until it begins to exit.
#include <functional>
#include <string>

#include "platform/instance/InstanceLock.h"
#include "platform/instance/InstanceSocket.h"

namespace zaq {

class InstanceGuard {
 public:
  enum class Claim {
    kFirst,       // this process holds the lock and may run
    kShownOther,  // a running program showed its launcher
    kOtherBusy,   // another program holds the lock but did not answer
    kNoFolder,    // no safe folder for the socket and the lock, or no lock
  };

  InstanceGuard();
  ~InstanceGuard();

  // `error` says why on kNoFolder.
  Claim Take(std::string& error);
  // Answers second starts with `show` (true: "ok"). After Take gave kFirst.
  bool Listen(std::function<bool()> show, std::string& error);
  // Stops answering and removes the socket; the lock stays until
  // destruction.
  void StopListening() { listener_.Stop(); }

  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

 private:
  std::string folder_;
  hlv::platform::InstanceLock lock_;
  hlv::platform::InstanceListener listener_;
};

}  // namespace zaq
