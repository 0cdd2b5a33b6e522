// The page host as the render-process handler sees it, with pages written
// to a temporary folder.
#include "host/html_page.h"
#include "host/page_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An application that is its own render-process handler and logs callbacks as short strings, so
// that a test can compare a whole run, order included, with one list.
class RecordingApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine>) override {
    events.push_back("command line " + process_type.ToString());
  }
  void OnRenderThreadCreated(CefRefPtr<CefListValue>) override { events.push_back("thread"); }
  void OnWebKitInitialized() override { events.push_back("webkit"); }
  void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    // The contexts are kept after release, so a context announced a second time shows up as an
    // extra event.
    for (const CefRefPtr<CefV8Context>& known : contexts)
      if (known->IsSame(context)) events.push_back("context made twice");
    contexts.push_back(context);
    // The console comes from the window script, so "created bare" would mean that the handler
    // heard of the context before its window was built.
    CefRefPtr<CefV8Value> console = context->GetGlobal()->GetValue("console");
    events.push_back(std::string(console && console->IsObject() ? "created " : "created bare ") +
                     Name(frame));
  }
  void OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    // The handler must still be able to use the context during this call; "released invalid" would
    // show that it was torn down too early.
    events.push_back(std::string(context->IsValid() ? "released " : "released invalid ") + Name(frame));
  }
  bool OnBeforeNavigation(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& url) override {
    events.push_back("navigate " + url.ToString().substr(url.ToString().rfind('/') + 1));
    // False lets the navigation go on; true would leave the old page in place.
    return false;
  }
  void OnUncaughtException(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>,
                           CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace>) override {
    events.push_back(exception->GetMessage().ToString());
  }

  static std::string Name(CefRefPtr<CefFrame> frame) {
    std::string url = frame->GetURL().ToString();
    return url.substr(url.rfind('/') + 1);
  }

  std::vector<std::string> events;
  std::vector<CefRefPtr<CefV8Context>> contexts;
  IMPLEMENT_REFCOUNTING(RecordingApp);
};

class PageHostTest : public ::testing::Test {
 protected:
  PageHostTest() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/webhost-pages-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~PageHostTest() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // a page host reads it.
    std::ofstream(folder_ + "/" + name) << text;
    return "file://" + folder_ + "/" + name;
  }

  // The default limit of 10 seconds turns a page that never ends into exit code 124 instead of a
  // hanging test.
  int RunPages(const std::vector<std::string>& urls, int64_t timeout_ms = 10000) {
    PageHostOptions options;
    options.urls = urls;
    options.timeout_ms = timeout_ms;
    PageHost host(app_.get(), options);
    return host.Run();
  }

  CefRefPtr<RecordingApp> app_ = new RecordingApp;
  std::string folder_;
};

TEST_F(PageHostTest, TwoFramesGetTwoContextsReleasedAtTheEnd) {
  std::string a = Write("a.html", "<script>var x = 1;</script>");
  // The 1 ms timer gives the loop something to wait for; once it has fired nothing is left and the
  // run ends by itself.
  std::string b = Write("b.js", "setTimeout(function() {}, 1);");
  EXPECT_EQ(0, RunPages({a, b}));
  EXPECT_EQ((std::vector<std::string>{"thread", "webkit", "created a.html", "created b.js",
                                      "released a.html", "released b.js"}),
            app_->events);
  ASSERT_EQ(2u, app_->contexts.size());
  // The test's own reference keeps the object, but releasing the context has made it invalid.
  EXPECT_FALSE(app_->contexts[0]->IsValid());
}

// The relative "next.html" resolves against the folder of first.html. The unload listener's
// exception has to come before the release, and the release before the new context is created.
TEST_F(PageHostTest, NavigationUnloadsAndReleasesTheOldContextFirst) {
  Write("next.html", "<script>console.log('next page');</script>");
  std::string first = Write("first.html",
                            "<script>addEventListener('unload', function() { throw new Error('in unload'); });"
                            "location.href = 'next.html';</script>");
  EXPECT_EQ(1, RunPages({first})) << "the exception in the unload listener is uncaught";
  EXPECT_EQ((std::vector<std::string>{"thread", "webkit", "created first.html", "navigate next.html",
                                      "Uncaught Error: in unload", "released first.html",
                                      "created next.html", "released next.html"}),
            app_->events);
}

TEST_F(PageHostTest, TimeoutAndUnreadablePagesGiveTheirExitCodes) {
  // The interval never runs out, so only the 50 ms limit can end this page.
  EXPECT_EQ(kPageHostTimeoutExitCode,
            RunPages({Write("busy.js", "setInterval(function() {}, 1);")}, 50));
  // Three ways of not being readable, each giving 1: a missing file, a folder and a scheme other
  // than file.
  EXPECT_EQ(1, RunPages({"file://" + folder_ + "/missing.html"}));
  EXPECT_EQ(1, RunPages({"file://" + folder_}));
  EXPECT_EQ(1, RunPages({"http://example.org/page.html"}));
}

// The process entry as the program's main() calls it: the switches of a
// real argument vector reach the page host, and only the renderer type runs.
TEST_F(PageHostTest, ExecuteProcessRunsOnlyTheRendererType) {
  // The endless interval means that this page can end with 0 only through close().
  std::string closing = Write("closing.js", "setTimeout(function() { close(); }, 1); setInterval(function() {}, 1);");
  std::string throwing = Write("throwing.js", "throw new Error('on purpose');");
  std::string busy = Write("busy.js", "setInterval(function() {}, 1);");
  struct Case {
    std::vector<std::string> switches;
    int exit_code;
  };
  // Without --type the answer is -1 and nothing runs, even with a --url. A type other than
  // renderer answers 1, although the same page gives 0 in a renderer.
  const Case cases[] = {
      {{}, -1},
      {{"--url=" + closing}, -1},
      {{"--type=gpu-process", "--url=" + closing}, 1},
      {{"--type=renderer", "--url=" + closing}, 0},
      {{"--type=renderer", "--url=" + throwing}, 1},
      {{"--type=renderer", "--url=" + throwing, "--allow-uncaught"}, 0},
      {{"--type=renderer", "--url=" + busy, "--timeout-ms=50"}, kPageHostTimeoutExitCode},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"webhost"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    SCOPED_TRACE(::testing::PrintToString(arguments));
    std::vector<char*> argv;
    // The pointers refer into the strings of arguments, which must not change until the call has
    // returned.
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    // One application serves all the cases, so events of the previous case would spoil the check
    // of the first entry.
    app_->events.clear();
    EXPECT_EQ(c.exit_code, CefExecuteProcess(CefMainArgs(static_cast<int>(argv.size()), argv.data()),
                                             app_.get(), nullptr));
    bool typed = c.exit_code != -1;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(typed, !app_->events.empty() && app_->events[0].rfind("command line ", 0) == 0)
        << "the application sees the command line of a typed process only";
  }
}

// Covers what is left out as well: the second title, the script in a comment, the module script
// and the element whose name merely begins with "script".
TEST(HtmlPageTest, FindsTitleAndScriptsInOrder) {
  HtmlPage page = ParseHtmlPage(
      "<html><head><title>A &lt;b&gt; &#x263A;\n  c</title><title>second</title>\n"
      "<script src=\"one.js\" defer></script>\n"
      "<!-- <script>hidden()</script> -->\n"
      "<SCRIPT type='module'>skipped()</SCRIPT>"
      "<script>\ninline()</script><scripted>not a script</scripted>"
      "<script src=two.js></script></head></html>");
  // The line break and two spaces collapse to one space, and U+263A becomes three UTF-8 bytes.
  EXPECT_EQ("A <b> \xE2\x98\xBA c", page.title);
  ASSERT_EQ(3u, page.scripts.size());
  EXPECT_TRUE(page.scripts[0].external);
  EXPECT_EQ("one.js", page.scripts[0].src);
  EXPECT_FALSE(page.scripts[1].external);
  EXPECT_EQ("\ninline()", page.scripts[1].code);
  // Four line breaks come before the tag: one inside the title, then one each after the second
  // title, the first script and the comment. The break that opens the script's own text is not
  // counted.
  EXPECT_EQ(4, page.scripts[1].line) << "0-based line of the text after the tag";
  EXPECT_EQ("two.js", page.scripts[2].src);
}

}  // namespace
