#pragma once
// The command line on which the crashed process hands its crash to the
// helper. The signal handler may not allocate, so every field is laid out in
// advance with fixed-width hexadecimal slots that the handler overwrites.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hlv::platform::crash {

// What the helper learns about one crash.
struct CrashFacts {
  pid_t pid = 0;
  pid_t tid = 0;                     // the thread that took the signal
  int signal = 0;
  int code = 0;                      // siginfo's si_code; <= 0 when the process sent it itself
  std::uint64_t faultAddress = 0;    // siginfo's si_addr
  std::uint64_t contextAddress = 0;  // the handler's ucontext_t in the crashed process
  std::string folder;                // where the report files go (absolute)
};

class CrashCommandLine {
 public:
  CrashCommandLine(const std::string& helperPath, const std::string& folder);

  // Async-signal-safe: only writes digits into the prepared slots.
  void Fill(pid_t pid, pid_t tid, int signal, int code, std::uint64_t faultAddress,
            std::uint64_t contextAddress) noexcept;

  // Owned by this object; valid while it lives.
  const char* Path() const { return fields_.front().c_str(); }
  char* const* Argv() const { return const_cast<char* const*>(argv_.data()); }

  // The helper's side: null when the command line is not one of ours.
  static std::optional<CrashFacts> Parse(int argc, const char* const* argv);

 private:
  void WriteSlot(std::size_t index, std::uint64_t value) noexcept;

  std::vector<std::string> fields_;
  std::vector<const char*> argv_;
};

}  // namespace hlv::platform::crash
