/*
 * Hands wxWidgets' log records to the logger: the level is mapped first and compared with the
 * logger's own, and text that passes goes straight to WriteLogLine, so percent signs in it are not
 * read as conversions.
 */
#include "LogRedirect.h"

#include <string>

#include "LineWriter.h"

namespace Helvar {

LOG::LEVEL LogRedirect::MapLevel(wxLogLevel level) {
  switch (level) {
    case wxLOG_FatalError:
    case wxLOG_Error: return LOG::ERROR;
    case wxLOG_Warning: return LOG::WARNING;
    case wxLOG_Info: return LOG::INFORMATION;
    case wxLOG_Debug: return LOG::DEBUG;
    default: return LOG::VERBOSE;
  }
}

void LogRedirect::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
  const LOG::LEVEL mapped = MapLevel(level);
  if (Log::INSTANCE.GetLogLevel() < mapped) return;
  const std::wstring text = message.ToStdWstring();
  WriteLogLine(mapped, Log::TAG_WX, text.data(), text.size());
}

}  // namespace Helvar
