/*
 * Turns facts about the machine, the modules and the threads into one text. ReadEnvironment
 * gathers the machine's part; FormatCallStackReport then appends environment, modules, fault
 * module and stacks in that order, the crashed thread first. Formatted lines go through Line,
 * which bounds their length, and FormatFrameLine writes each stack frame.
 */
#include "platform/crash/helper/CallStackReport.h"

#include <pwd.h>
#include <sys/utsname.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <fstream>

namespace hlv::platform::crash {

namespace {

// Every line fits a 1024-byte buffer; longer ones are cut, never dropped.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf returns the length the whole text would have had, without the terminator, so 1024
// already means a cut. A text of 1500 characters keeps its first 1021 and gets CR LF as the last
// two of 1023. A format error gives an empty string.
std::string Line(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (length < 0) return {};
  std::string line(buffer);
  // A cut line still ends its line.
  if (static_cast<std::size_t>(length) >= sizeof(buffer) && line.size() >= 2) line.replace(line.size() - 2, 2, "\r\n");
  return line;
}

std::string OsDescription() {
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    // The key and its equals sign take 12 characters. A value that opens with a quote loses its
    // first and last character.
    std::string value = line.substr(12);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

void AppendStack(std::string& report, const std::vector<FrameInfo>& frames) {
  for (const FrameInfo& frame : frames) report += FormatFrameLine(frame);
}

}  // namespace

ReportEnvironment ReadEnvironment(const std::string& searchPath, int options, uid_t user) {
  ReportEnvironment environment;
  environment.searchPath = searchPath;
  environment.options = options;
  // A user without a passwd entry leaves the name empty.
  if (const passwd* entry = getpwuid(user)) environment.userName = entry->pw_name;
  utsname names{};
  if (uname(&names) == 0) {
    // sscanf stops at the first mismatch: 6.8.0-45-generic gives 6, 8 and 0, and numbers it does
    // not reach keep their 0.
    std::sscanf(names.release, "%u.%u.%u", &environment.osMajor, &environment.osMinor, &environment.osBuild);
    environment.osDescription = names.version;
  }
  // The distribution's name wins; the kernel's version text stays only when no name was found.
  const std::string description = OsDescription();
  if (!description.empty()) environment.osDescription = description;
  return environment;
}

std::string FormatFrameLine(const FrameInfo& frame) {
  const std::string function = frame.function.empty() ? "<function not resolved>" : frame.function;
  // A known source file takes the place of address and module. Without one, a pc of 0x401000 is
  // printed as 0000000000401000, followed by the module.
  if (!frame.sourceFile.empty())
    return Line("%s (%d): %s\r\n", frame.sourceFile.c_str(), frame.line, function.c_str());
  const std::string module = frame.moduleName.empty() ? "<module not resolved>" : frame.moduleName;
  return Line("%016" PRIX64 " (%s): %s: %s\r\n", frame.pc, module.c_str(), "<source not available>",
              function.c_str());
}

std::string FormatCallStackReport(const ReportEnvironment& environment, const std::vector<ModuleInfo>& modules,
                                  const ModuleInfo* faultModule, const ThreadStack& crashed,
                                  const std::vector<ThreadStack>& others) {
  std::string report;
  report += Line("Environment: Symbol-SearchPath: '%s', Options: %d, UserName: '%s', ", environment.searchPath.c_str(),
                 environment.options, environment.userName.c_str());
  // Linux has no suite mask or product type; both stay 0.
  report += Line("OS-Version: %u.%u.%u (%s) 0x%x-0x%x\r\n", environment.osMajor, environment.osMinor,
                 environment.osBuild, environment.osDescription.c_str(), 0u, 0u);
  report += "Loaded Modules:\r\n";
  for (const ModuleInfo& module : modules) {
    // ELF images carry no file version, so the line never has that part.
    report += Line("%s:%s (%016" PRIX64 "), size: %" PRIu64 " (result: %d), SymType: '%s', PDB: '%s'\r\n",
                   module.path.c_str(), module.name.c_str(), module.base, module.size, module.loadResult,
                   module.symbolType.c_str(), module.symbolFile.c_str());
  }
  // Appended without Line, so a long path is not cut here; a null module leaves the whole section
  // out.
  if (faultModule != nullptr) report += "Fault Module:\r\n" + faultModule->path + "\r\n";
  report += "Call Stack:\r\n";
  AppendStack(report, crashed.frames);
  for (const ThreadStack& thread : others) {
    report += Line("Call Stack (thread %d):\r\n", static_cast<int>(thread.tid));
    AppendStack(report, thread.frames);
  }
  return report;
}

}  // namespace hlv::platform::crash
