/*
 * Lays out the helper's command line once, lets the crash handler overwrite its digits in place,
 * and reads it back on the helper's side. The constructor does the allocating; Fill and WriteSlot
 * later change only characters that already exist, so the pointers behind Argv stay valid. Parse
 * mirrors the layout: program path, the slots in kSlotNames order, then the folder.
 */
#include "platform/crash/CrashCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hlv::platform::crash {

namespace {

// Order of the numeric slots on the command line, after the program path.
constexpr const char* kSlotNames[] = {"--pid=", "--tid=", "--signal=", "--code=", "--address=", "--context="};
constexpr std::size_t kSlotCount = sizeof(kSlotNames) / sizeof(kSlotNames[0]);
constexpr std::size_t kDigits = 16;
constexpr const char* kFolderOption = "--folder=";

bool ParseHex(const char* text, std::uint64_t& value) {
  // Sixteen hexadecimal digits hold at most 64 bits, so a full-width value cannot overflow.
  if (std::strlen(text) != kDigits) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 16);
  return errno == 0 && end != nullptr && *end == '\0';
}

}  // namespace

CrashCommandLine::CrashCommandLine(const std::string& helperPath, const std::string& folder) {
  fields_.push_back(helperPath);
  for (const char* name : kSlotNames) fields_.push_back(std::string(name) + std::string(kDigits, '0'));
  fields_.push_back(kFolderOption + folder);
  // The pointers are taken after the last push_back, because a growing vector moves its strings
  // and would leave them dangling.
  for (const std::string& field : fields_) argv_.push_back(field.c_str());
  argv_.push_back(nullptr);
}

void CrashCommandLine::WriteSlot(std::size_t index, std::uint64_t value) noexcept {
  std::string& field = fields_[1 + index];
  char* digits = &field[field.size() - kDigits];
  // Fills from the right and pads with zeros: 0x1a becomes fourteen zeros followed by 1a.
  for (std::size_t i = kDigits; i-- > 0;) {
    digits[i] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  }
}

void CrashCommandLine::Fill(pid_t pid, pid_t tid, int signal, int code, std::uint64_t faultAddress,
                            std::uint64_t contextAddress) noexcept {
  WriteSlot(0, static_cast<std::uint64_t>(pid));
  WriteSlot(1, static_cast<std::uint64_t>(tid));
  WriteSlot(2, static_cast<std::uint64_t>(signal));
  // Going through int64_t extends the sign: -6 is written as fffffffffffffffa, and Parse narrows
  // it back to -6.
  WriteSlot(3, static_cast<std::uint64_t>(static_cast<std::int64_t>(code)));
  WriteSlot(4, faultAddress);
  WriteSlot(5, contextAddress);
}

std::optional<CrashFacts> CrashCommandLine::Parse(int argc, const char* const* argv) {
  // The program path, six slots and the folder make eight arguments.
  if (argc != static_cast<int>(kSlotCount) + 2) return std::nullopt;
  std::uint64_t values[kSlotCount] = {};
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const char* arg = argv[1 + i];
    std::size_t prefix = std::strlen(kSlotNames[i]);
    if (std::strncmp(arg, kSlotNames[i], prefix) != 0 || !ParseHex(arg + prefix, values[i])) return std::nullopt;
  }
  const char* folder = argv[1 + kSlotCount];
  std::size_t prefix = std::strlen(kFolderOption);
  if (std::strncmp(folder, kFolderOption, prefix) != 0 || folder[prefix] != '/') return std::nullopt;

  CrashFacts facts;
  facts.pid = static_cast<pid_t>(values[0]);
  facts.tid = static_cast<pid_t>(values[1]);
  facts.signal = static_cast<int>(values[2]);
  facts.code = static_cast<int>(static_cast<std::int64_t>(values[3]));
  facts.faultAddress = values[4];
  facts.contextAddress = values[5];
  facts.folder = folder + prefix;
  if (facts.pid <= 0 || facts.tid <= 0 || facts.signal <= 0) return std::nullopt;
  return facts;
}

}  // namespace hlv::platform::crash
