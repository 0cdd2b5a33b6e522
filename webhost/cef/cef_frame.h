// The browser and frame a page context belongs to. The page host makes one
// browser per process and one frame per page it loads.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_string.h"

#include <cstdint>

class CefFrame : public virtual CefBase {
 public:
  // The address of the page loaded in this frame.
  virtual CefString GetURL() = 0;
  virtual int64_t GetIdentifier() = 0;
};

class CefBrowser : public virtual CefBase {
 public:
  virtual int GetIdentifier() = 0;
};

// Extra start-up information of the renderer; the page host sends none.
class CefListValue : public virtual CefBase {
 public:
  virtual size_t GetSize() = 0;
};
