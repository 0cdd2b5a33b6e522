/*
 * Parses the URL, checks its scheme and decodes its path; path is written only on success.
 */
#include "src/script_path.h"

#include "cef/cef_parser.h"

bool GetScriptPathFromFrame(const CefString& url, CefString& path) {
  CefURLParts parts;
  if (!CefParseURL(url, parts)) return false;
  if (parts.scheme.ToString16() != u"file") return false;
  path = CefURIDecode(parts.path, true, UU_SPACES);
  return true;
}
