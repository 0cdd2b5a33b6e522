// The fs binding from the renderer side: requests in flight when their page
// goes, and the module loader's file reading.
#include "src/tests/page_fixture.h"

#include "src/fs/fs_req_wrap.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// A native function counting its calls (oncomplete of every request).
class CallCounter : public CefV8Handler {
 public:
  // Returning true tells the engine that the call was handled, so script sees no exception.
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
               CefRefPtr<CefV8Value>&, CefString&) override {
    ++calls;
    return true;
  }
  int calls = 0;
  IMPLEMENT_REFCOUNTING(CallCounter);
};

class FsRequestTest : public PageTest {
 protected:
  FsRequestTest() {
    char pattern[] = "/tmp/webhost-fs-test-XXXXXX";
    // mkdtemp writes the final name into pattern and returns that same array; the assignment
    // copies it before the array goes out of scope.
    folder_ = mkdtemp(pattern);
  }
  ~FsRequestTest() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the path is returned. Writing the same name again replaces the content.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static int OpenDescriptors() {
    int count = 0;
    // The count includes the "." and ".." entries and the descriptor opendir itself uses. These
    // are the same in each call, so only the difference between two counts means something.
    if (DIR* dir = opendir("/proc/self/fd")) {
      while (readdir(dir)) ++count;
      closedir(dir);
    }
    return count;
  }

  std::string folder_;
};

// 1,000 requests (stats and reads into buffers nobody keeps) are posted;
// the page then either stays or goes at once, and garbage is collected.
// A page that went sees no callback; either way every request is freed.
TEST_F(FsRequestTest, RequestsOutlivingTheirPageRunNoScriptAndAreAllFreed) {
  const std::string file = Write("data", std::string(4096, 'x'));
  for (bool release : {false, true}) {
    SCOPED_TRACE(release ? "page released" : "page kept");
    CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
    CefRefPtr<CallCounter> counter = new CallCounter;
    page->GetGlobal()->SetValue("hit", CefV8Value::CreateFunction("hit", counter.get()),
                                V8_PROPERTY_ATTRIBUTE_NONE);
    // Odd rounds post a stat and even rounds a read, 500 of each. Each read gets a fresh buffer of
    // 4,096 dots that no script variable keeps, so after gc() only the request can hold it alive.
    EXPECT_EQ("posted",
              Run("var fs = cvjs.process.binding('fs'), buffer = cvjs.process.binding('buffer');"
                  "var fd = fs.open('" + file + "', 0, 0);"
                  "for (var i = 0; i < 1000; i++) {"
                  "  var req = new fs.FSReqWrap(); req.oncomplete = hit;"
                  "  if (i % 2) fs.stat('" + folder_ + "', req);"
                  "  else fs.read(fd, buffer.createFromString(new Array(4097).join('.'), 'binary'),"
                  "               0, 4096, 0, req);"
                  "}"
                  "gc(); 'posted'"));
    const int fd = static_cast<int>(Number("fd"));
    Leave(page);
    if (release) renderer_.ReleaseContext(page);
    // A second page gives gc() a context to run in once the first has been left, with requests
    // possibly still unfinished.
    CefRefPtr<CefV8Context> other = Open("file:///tmp/other.html");
    Run("gc()");
    Leave(other);
    renderer_.Run();
    EXPECT_EQ(release ? 0 : 1000, counter->calls);
    // The counter covers the whole process, so zero means that the requests of this round have all
    // been destroyed, whether or not their callbacks ran.
    EXPECT_EQ(0u, FSReqWrap::LiveCount());
    // The script never closes the descriptor. It is closed here, after the loop has run, because
    // the posted reads use it until then.
    close(fd);
  }
}

TEST_F(FsRequestTest, ModuleFilesReadWhole) {
  Open("file:///tmp/page.html");
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // As long as the read step of the module reader, so the cases below end on a step boundary and
  // one byte past it.
  const std::string step(32768, 'a');
  const Case cases[] = {
      {"plain", "exports.x = 1;", "exports.x = 1;"},
      {"byte-order mark skipped", "\xEF\xBB\xBFvar \xC3\xA9;", "var \xC3\xA9;"},
      {"only a byte-order mark", "\xEF\xBB\xBF", ""},
      {"empty", "", ""},
      {"exactly one step", step, step},
      {"one step and a byte", step + "b", step + "b"},
      {"up to a zero byte", std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    const std::string path = Write("module.js", c.bytes);
    EXPECT_EQ(c.expected, Run("cvjs.process.binding('fs').internalModuleReadFile('" + path + "')"))
        << c.name;
  }
}

TEST_F(FsRequestTest, ModuleReadingFailuresAnswerUndefinedAndLeaveNothingOpen) {
  Open("file:///tmp/page.html");
  // Taken after the page is open, so descriptors the page itself needs do not show up as a
  // difference.
  const int before = OpenDescriptors();
  // A folder opens but cannot be read.
  EXPECT_EQ("undefined", Run("cvjs.process.binding('fs').internalModuleReadFile('" + folder_ + "')"));
  EXPECT_EQ("undefined", Run("cvjs.process.binding('fs').internalModuleReadFile('" + folder_ + "/none')"));
  EXPECT_EQ(before, OpenDescriptors());
  EXPECT_EQ("1", Run("String(cvjs.process.binding('fs').internalModuleStat('" + folder_ + "'))"));
  EXPECT_EQ("0", Run("String(cvjs.process.binding('fs').internalModuleStat('" + Write("f", "") + "'))"));
  // -2 is UV_ENOENT on Linux.
  EXPECT_EQ("-2", Run("String(cvjs.process.binding('fs').internalModuleStat('" + folder_ + "/none'))"));
  // The doubled backslash lets script build the U+0000 itself. The folder exists, so a path cut
  // off at that character would answer 1; -2 shows that the whole path is refused.
  EXPECT_EQ("-2", Run("String(cvjs.process.binding('fs').internalModuleStat('" + folder_ + "\\u0000'))"));
}

}  // namespace
