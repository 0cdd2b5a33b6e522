/*
 * Claims the single running instance by asking the socket first and trying the lock second, with
 * both paths built from the folder that Take stores for Listen.
 */
#include "launcher/app/InstanceGuard.h"

#include <wx/string.h>

#include "platform/Names.h"
#include "platform/instance/InstanceFolder.h"

namespace zaq {

namespace names = hlv::platform::names;

namespace {

// How long a second start waits for the running program's answer.
constexpr int kAnswerTimeoutMs = 2000;

std::string SocketPath(const std::string& folder) {
  return folder + "/" + wxString(names::kInstanceSocket).utf8_string();
}

}  // namespace

InstanceGuard::InstanceGuard() = default;
InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Claim InstanceGuard::Take(std::string& error) {
  if (!hlv::platform::InstanceFolder(folder_, error)) return Claim::kNoFolder;
  // Every result but kAnswered falls through to the lock, which then tells a first start from a
  // busy program.
  if (hlv::platform::RequestShow(SocketPath(folder_), kAnswerTimeoutMs) == hlv::platform::ShowAnswer::kAnswered)
    return Claim::kShownOther;
  const std::string lock = folder_ + "/" + wxString(names::kInstanceChecker).utf8_string();
  switch (lock_.Take(lock, error)) {
    case hlv::platform::InstanceLock::Result::kTaken: return Claim::kFirst;
    case hlv::platform::InstanceLock::Result::kHeld: return Claim::kOtherBusy;
    case hlv::platform::InstanceLock::Result::kError: break;
  }
  // Reached only from kError, so a lock failure shares this value with a failed folder lookup.
  return Claim::kNoFolder;
}

// Needs folder_ from Take; while it is empty the socket path would begin at the root directory.
bool InstanceGuard::Listen(std::function<bool()> show, std::string& error) {
  return listener_.Start(SocketPath(folder_), std::move(show), error);
}

}  // namespace zaq
