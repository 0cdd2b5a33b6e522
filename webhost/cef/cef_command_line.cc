/*
 * Splits a process's arguments into a program name, a switch map and plain arguments, and keeps
 * argv_ beside them in the order added. The process-wide instance is filled and sealed before it
 * replaces the one in the global slot. Once sealed, the changing methods silently do nothing.
 */
#include "cef/cef_command_line.h"

namespace {

CefRefPtr<CefCommandLine>& GlobalCommandLine() {
  // Allocated once and never deleted, so no destructor runs on it at process exit.
  static CefRefPtr<CefCommandLine>* global = new CefRefPtr<CefCommandLine>(new CefCommandLine);
  return *global;
}

}  // namespace

class CommandLineAccess {
 public:
  static void MakeReadOnly(CefCommandLine& command_line) { command_line.read_only_ = true; }
};

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new CefCommandLine; }

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() { return GlobalCommandLine(); }

void CefInitializeGlobalCommandLine(int argc, const char* const* argv) {
  CefRefPtr<CefCommandLine> command_line = new CefCommandLine;
  command_line->InitFromArgv(argc, argv);
  // Sealing must follow parsing: InitFromArgv returns at once on a read-only object.
  CommandLineAccess::MakeReadOnly(*command_line);
  GlobalCommandLine() = command_line;
}

CefRefPtr<CefCommandLine> CefCommandLine::Copy() const {
  // read_only_ is not carried over, so a copy of the sealed global can be changed.
  CefRefPtr<CefCommandLine> copy = new CefCommandLine;
  copy->program_ = program_;
  copy->argv_ = argv_;
  copy->switches_ = switches_;
  copy->arguments_ = arguments_;
  return copy;
}

void CefCommandLine::InitFromArgv(int argc, const char* const* argv) {
  if (read_only_) return;
  program_.clear();
  argv_.clear();
  switches_.clear();
  arguments_.clear();
  if (argc <= 0) return;
  SetProgram(argv[0]);
  bool switches_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!switches_done && arg == "--") {
      switches_done = true;
      argv_.push_back(CefString(arg));
    } else if (!switches_done && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      size_t equals = arg.find('=');
      // For "--type=renderer" equals is 6: the name is the 4 characters from index 2, the value
      // starts at 7. Later '=' signs stay in the value.
      AppendSwitchWithValue(arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2),
                            equals == std::string::npos ? std::string() : arg.substr(equals + 1));
    } else {
      AppendArgument(arg);
    }
  }
}

void CefCommandLine::GetArgv(std::vector<CefString>& argv) const {
  argv.clear();
  argv.push_back(program_);
  argv.insert(argv.end(), argv_.begin(), argv_.end());
}

void CefCommandLine::SetProgram(const CefString& program) {
  if (!read_only_) program_ = program;
}

CefString CefCommandLine::GetSwitchValue(const CefString& name) const {
  auto found = switches_.find(name);
  // An absent switch and one without a value both answer an empty string.
  return found == switches_.end() ? CefString() : found->second;
}

void CefCommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (read_only_) return;
  // A repeated switch keeps its last value here, while argv_ gains an entry each time.
  switches_[name] = value;
  argv_.push_back(CefString("--" + name.ToString() + (value.empty() ? "" : "=" + value.ToString())));
}

void CefCommandLine::AppendArgument(const CefString& argument) {
  if (read_only_) return;
  arguments_.push_back(argument);
  argv_.push_back(argument);
}
