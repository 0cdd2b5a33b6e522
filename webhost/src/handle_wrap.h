// What an Environment knows of the handles its page opened (file watchers
// and the like): when the page context goes, each is closed.
#pragma once

#include "cef/cef_v8.h"

class HandleWrap : public virtual CefBase {
 public:
  // Stops the handle for good; context is the page's, still valid during
  // the call. Renderer thread.
  virtual void Close(CefRefPtr<CefV8Context> context) = 0;
};
