// A process command line: the program, switches ("--name" or
// "--name=value"; a later switch of the same name wins) and the remaining
// arguments ("--" ends the switches).
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_string.h"

#include <map>
#include <vector>

class CefCommandLine : public virtual CefBase {
 public:
  typedef std::vector<CefString> ArgumentList;
  typedef std::map<CefString, CefString> SwitchMap;

  static CefRefPtr<CefCommandLine> CreateCommandLine();
  // The command line this process was started with (read-only); an empty
  // one before CefExecuteProcess has run.
  static CefRefPtr<CefCommandLine> GetGlobalCommandLine();

  CefCommandLine() = default;

  bool IsValid() const { return true; }
  bool IsReadOnly() const { return read_only_; }
  CefRefPtr<CefCommandLine> Copy() const;
  void InitFromArgv(int argc, const char* const* argv);

  // The program followed by every switch and argument, as given.
  void GetArgv(std::vector<CefString>& argv) const;
  CefString GetProgram() const { return program_; }
  void SetProgram(const CefString& program);
  bool HasSwitches() const { return !switches_.empty(); }
  bool HasSwitch(const CefString& name) const { return switches_.count(name) != 0; }
  CefString GetSwitchValue(const CefString& name) const;
  void GetSwitches(SwitchMap& switches) const { switches = switches_; }
  void AppendSwitch(const CefString& name) { AppendSwitchWithValue(name, CefString()); }
  void AppendSwitchWithValue(const CefString& name, const CefString& value);
  bool HasArguments() const { return !arguments_.empty(); }
  void GetArguments(ArgumentList& arguments) const { arguments = arguments_; }
  void AppendArgument(const CefString& argument);

 private:
  friend class CommandLineAccess;
  bool read_only_ = false;
  CefString program_;
  std::vector<CefString> argv_;
  SwitchMap switches_;
  ArgumentList arguments_;
  IMPLEMENT_REFCOUNTING(CefCommandLine);
};

// Sets the process's global command line (once, by the process entry).
void CefInitializeGlobalCommandLine(int argc, const char* const* argv);
