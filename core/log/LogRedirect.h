#pragma once
// The bridge that makes wxWidgets' log messages lines of the logger.
#include <wx/log.h>

#include "helvar/Log.h"

namespace Helvar {

class LogRedirect : public wxLog {
 public:
  // wxWidgets' level as the logger's level.
  static LOG::LEVEL MapLevel(wxLogLevel level);

 protected:
  // Writes the message text verbatim with the tag "wx"; wxWidgets' time
  // stamp and level prefix are left out.
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;
};

}  // namespace Helvar
