// Which local file a page is: only pages loaded from file URLs get the
// runtime.
#pragma once

#include "cef/cef_string.h"

// The file path of a "file" URL: its path component with percent escapes
// and "%20" decoded (escapes of the URL's special characters and of control
// characters, %00 among them, stay as written). A host part is not part of
// the path. False for any other URL.
bool GetScriptPathFromFrame(const CefString& url, CefString& path);
