#pragma once
// A plug-in's notification waiting in the notification bubble
// (UI::NotifyIcon::Queue). Implemented outside the core; the bubble holds
// one reference while the notification is queued. UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/Unknown.h"

namespace Helvar {

namespace UI {
class Bitmap;
class Window;
}  // namespace UI

class INotification : public IUnknown {
 public:
  // The notification is put on display: write the tool tip into `text`
  // (empty on entry) and, to change the bubble's icon, assign `icon` (it
  // keeps the previous notification's icon otherwise). Both borrowed for
  // the call. The result is ignored.
  virtual HLVRESULT OnShow(UI::Window* bubble, wxString* text, UI::Bitmap* icon) = 0;
  // The user clicked the bubble while this notification was on display:
  // 1 keeps it, anything else dismisses it. It may Remove or Queue
  // notifications from here.
  virtual HLVRESULT OnClick() = 0;

 protected:
  ~INotification() = default;
};

}  // namespace Helvar
