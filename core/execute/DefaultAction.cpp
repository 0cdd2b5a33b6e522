#include "DefaultAction.h"

#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "helvar/IExecute.h"
#include "helvar/Log.h"
#include "platform/process/Launch.h"

namespace Helvar {

namespace {

namespace process = hlv::platform::process;

// A program file starts directly, in its own folder; a desktop entry
// through the desktop; anything else opens with its default application.
bool RunProgram(const std::string& path, std::string& error) {
  switch (process::Classify(path)) {
    case process::FileKind::Missing:
      error = path + ": no such file";
      return false;
    case process::FileKind::Executable:
      return process::Spawn({path}, wxFileName(wxString::FromUTF8(path)).GetPath().utf8_string(), error);
    case process::FileKind::DesktopEntry:
      return process::LaunchDesktopEntry(path, error);
    case process::FileKind::Other:
      return process::OpenDefault(path, error);
  }
  return false;
}

bool OpenFile(const std::string& path, std::string& error) {
  if (process::Classify(path) == process::FileKind::Missing) {
    error = path + ": no such file";
    return false;
  }
  return process::OpenDefault(path, error);
}

bool RunCommandLine(const std::string& line, std::string& error) {
  std::vector<std::string> argv;
  return process::SplitCommandLine(line, argv, error) && process::Spawn(argv, std::string(), error);
}

// An empty text would otherwise read as a web address, a file named "" or
// a blank command line; what the item lacks says more.
const char* WhatIsMissing(std::int32_t action) {
  switch (action) {
    case ACTION::PROGRAM:
    case ACTION::FILE:
    case ACTION::FOLDER: return "no path given";
    case ACTION::URL: return "no address given";
    case ACTION::COMMAND: return "no command given";
  }
  return nullptr;
}

}  // namespace

HLVRESULT RunDefaultAction(const wchar_t* file, std::int32_t action) {
  if (action == ACTION::NONE) return S_FALSE;
  const std::string target = wxString(file ? file : L"").utf8_string();
  std::string error;
  bool started = false;
  const char* missing = WhatIsMissing(action);
  if (!missing) {
    error = "unknown action";
  } else if (target.empty()) {
    error = missing;
  } else {
    switch (action) {
      case ACTION::PROGRAM: started = RunProgram(target, error); break;
      case ACTION::FILE: started = OpenFile(target, error); break;
      case ACTION::FOLDER:
      case ACTION::URL: started = process::OpenDefault(target, error); break;
      case ACTION::COMMAND: started = RunCommandLine(target, error); break;
    }
  }
  // Wide: the reason is UTF-8 (file names, the toolkit's quotes), which a
  // narrow argument cannot carry through the log's formatting.
  if (!started)
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE, L"Execute (%d) failed: %ls", action,
                               wxString::FromUTF8(error).wc_str());
  return started ? S_OK : E_FAIL;
}

}  // namespace Helvar
