// Which URLs are local pages, and the file each names.
#include "src/script_path.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a URL with the path GetScriptPathFromFrame must give for it, and the loop names
// the URL in each failure, so one bad row does not hide the rest.
struct UrlCase {
  const char16_t* url;
  const char16_t* path;  // null: refused
};

TEST(ScriptPath, FileUrlsGiveTheirDecodedPathOthersAreRefused) {
  // Only some escapes are decoded: %20 and %C3%A9 become characters, while %00, %09, %23 and %2F
  // must stay as written. Host, query and fragment are dropped.
  const UrlCase cases[] = {
      {u"file:///home/me/page.html", u"/home/me/page.html"},
      {u"file:///home/me/My%20Page.html", u"/home/me/My Page.html"},
      {u"file:///tmp/a%C3%A9b.html", u"/tmp/a\u00e9b.html"},
      {u"file:///tmp/raw space.html", u"/tmp/raw space.html"},
      {u"file:///tmp/nul%00cut.html", u"/tmp/nul%00cut.html"},
      {u"file:///tmp/tab%09.html", u"/tmp/tab%09.html"},
      {u"file:///tmp/hash%23slash%2F.html", u"/tmp/hash%23slash%2F.html"},
      {u"file:///tmp/page.html?x=1#top", u"/tmp/page.html"},
      {u"file://server/share/page.html", u"/share/page.html"},
      {u"file://localhost/tmp/page.html", u"/tmp/page.html"},
      {u"FILE:///tmp/upper.html", u"/tmp/upper.html"},
      {u"file:///C:/Pages/x.html", u"/C:/Pages/x.html"},
      {u"http://example.com/page.html", nullptr},
      {u"https://example.com/file:///x", nullptr},
      {u"filex:///tmp/x.html", nullptr},
      {u"/tmp/page.html", nullptr},
      {u"", nullptr},
  };
  for (const UrlCase& c : cases) {
    // Starts non-empty, so a call that returns true without setting the path fails the comparison
    // below.
    CefString path("unchanged");
    bool local = GetScriptPathFromFrame(c.url, path);
    std::string url = CefString(c.url).ToString();
    EXPECT_EQ(c.path != nullptr, local) << url;
    // For a refused URL only the return value is checked, not what path holds.
    if (c.path) {
      EXPECT_EQ(CefString(c.path).ToString(), path.ToString()) << url;
    }
  }
}

}  // namespace
