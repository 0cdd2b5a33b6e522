/*
 * Runs pages without a display on one renderer thread. Each URL becomes a Page with its own frame,
 * context and timers; the pages load in turn, and then the event loop runs until it is idle or
 * told to quit. Loading reads a file, builds the window, runs the scripts and delivers
 * DOMContentLoaded and load. Scripts reach back through natives that start timers, print, close or
 * navigate. Closing and the time-out both set closing_, which loading and navigation check before
 * they go on, and flags gathered on the way decide the exit code.
 */
#include "host/page_host.h"

#include "cef/cef_parser.h"
#include "cef/cef_task.h"
#include "cef/renderer_thread.h"
#include "host/html_page.h"
#include "host/window_script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A frame whose URL can change. Navigation keeps the object and its id and swaps only the URL, so
// a handler holding the frame keeps the same one across pages.
class PageFrame : public CefFrame {
 public:
  PageFrame(std::string url, int64_t id) : url_(std::move(url)), id_(id) {}
  CefString GetURL() override { return url_; }
  int64_t GetIdentifier() override { return id_; }
  void SetURL(const std::string& url) { url_ = url; }
  std::string url() const { return url_; }

 private:
  std::string url_;
  int64_t id_;
  IMPLEMENT_REFCOUNTING(PageFrame);
};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A URL for what a page refers to: absolute URLs stay, others are taken
// relative to the page's folder (or the file-system root for "/...").
std::string ResolveUrl(const std::string& base, const std::string& reference) {
  CefURLParts parts;
  // A one-letter scheme does not count as absolute, so a reference that starts like a drive letter
  // is handled as a relative path.
  if (CefParseURL(reference, parts) && parts.scheme.length() > 1) return reference;
  if (!reference.empty() && reference[0] == '/') return "file://" + reference;
  std::string folder = base.substr(0, base.find_first_of("?#"));
  folder = folder.substr(0, folder.rfind('/') + 1);
  return folder + reference;
}

// Reads the file a file URL names; false with a reason otherwise.
bool ReadUrl(const std::string& url, std::string* text, std::string* error) {
  CefURLParts parts;
  if (!CefParseURL(url, parts) || parts.scheme.ToString() != "file") {
    *error = "only file URLs can be loaded";
    return false;
  }
  // File names on disk carry no escapes, so "my%20page.html" in the URL has to open "my
  // page.html".
  std::string path =
      CefURIDecode(parts.path, true, static_cast<cef_uri_unescape_rule_t>(UU_SPACES | UU_URL_SPECIAL_CHARS))
          .ToString();
  // Passing an error code keeps is_directory from throwing. A missing path answers false here and
  // is reported by the failed open below.
  std::error_code ignored;
  // A folder would open like a file and read as nothing.
  if (std::filesystem::is_directory(path, ignored)) {
    *error = path + " is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream content;
  // Inserting an empty file sets the stream's failbit, but str() still answers the empty text, so
  // an empty file counts as read.
  content << in.rdbuf();
  *text = content.str();
  return true;
}

}  // namespace

PageHostOptions PageHostOptions::FromCommandLine(CefRefPtr<CefCommandLine> command_line) {
  PageHostOptions options;
  // The arguments are walked by hand because a switch lookup answers one value, while --url may be
  // given several times. Index 0 is the program name.
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  for (size_t i = 1; i < argv.size(); ++i) {
    std::string arg = argv[i].ToString();
    if (arg == "--") break;
    if (arg.compare(0, 6, "--url=") == 0) options.urls.push_back(arg.substr(6));
  }
  // A missing or non-numeric value parses as 0, which means no limit; Run also ignores negative
  // values.
  options.timeout_ms = std::strtoll(command_line->GetSwitchValue("timeout-ms").ToString().c_str(), nullptr, 10);
  options.js_flags = command_line->GetSwitchValue("js-flags").ToString();
  options.allow_uncaught = command_line->HasSwitch("allow-uncaught");
  return options;
}

class PageHost::Impl {
 public:
  Impl(CefRefPtr<CefApp> app, PageHostOptions options)
      : app_(app),
        handler_(app ? app->GetRenderProcessHandler() : nullptr),
        options_(std::move(options)),
        renderer_(options_.js_flags, handler_) {
    renderer_.SetUncaughtExceptionObserver(
        [this](CefRefPtr<CefV8Context>, CefRefPtr<CefV8Exception> exception) {
          // Recorded even when uncaught exceptions are allowed; Run weighs the flag against
          // allow_uncaught at the end.
          had_uncaught_ = true;
          std::fflush(stdout);
          std::fprintf(stderr, "%s\n    at %s:%d\n", exception->GetMessage().ToString().c_str(),
                       exception->GetScriptResourceName().ToString().c_str(),
                       exception->GetLineNumber());
        });
  }

  int Run() {
    if (handler_) {
      handler_->OnRenderThreadCreated(new EmptyList);
      handler_->OnWebKitInitialized();
      handler_->OnBrowserCreated(renderer_.browser());
    }
    if (options_.timeout_ms > 0) {
      uv_timer_init(renderer_.loop(), &timeout_);
      timeout_.data = this;
      uv_update_time(renderer_.loop());
      uv_timer_start(&timeout_, &Impl::OnTimeout, static_cast<uint64_t>(options_.timeout_ms), 0);
      // An unreferenced handle does not keep the loop alive, so pages that finish early are not
      // held until the time-out.
      uv_unref(reinterpret_cast<uv_handle_t*>(&timeout_));
    }
    for (const std::string& url : options_.urls) {
      // A script of an earlier page may already have closed the window; the remaining URLs are
      // then not loaded.
      if (closing_) break;
      // Timers, natives and posted navigations hold raw Page pointers. Each Page is allocated on
      // its own so that its address survives growth of the vector.
      pages_.push_back(std::make_unique<Page>());
      pages_.back()->frame = new PageFrame(url, static_cast<int64_t>(pages_.size()));
      LoadPage(pages_.back().get());
    }
    if (!closing_) renderer_.Run();

    // Unloading comes before the exit code is worked out, since an unload listener may still throw
    // and set had_uncaught_. The contexts are also gone by the time the handler hears that the
    // browser is destroyed.
    for (const std::unique_ptr<Page>& page : pages_) UnloadPage(page.get());
    pages_.clear();
    if (handler_) handler_->OnBrowserDestroyed(renderer_.browser());
    std::fflush(stdout);
    // The time-out takes precedence: a run that also failed to load a page still answers 124, not
    // 1.
    if (timed_out_) return kPageHostTimeoutExitCode;
    return load_failed_ || (had_uncaught_ && !options_.allow_uncaught) ? 1 : 0;
  }

 private:
  class EmptyList : public CefListValue {
   public:
    size_t GetSize() override { return 0; }
    IMPLEMENT_REFCOUNTING(EmptyList);
  };

  struct Page;

  // One script timer. libuv uses the handle until its close callback has run, so the Timer is
  // deleted in that callback and not when it leaves Page::timers.
  struct Timer {
    uv_timer_t handle;
    int id = 0;
    bool repeat = false;
    CefRefPtr<CefV8Value> callback;
    Page* page = nullptr;
    Impl* host = nullptr;
  };

  struct Page {
    CefRefPtr<PageFrame> frame;
    CefRefPtr<CefV8Context> context;
    CefRefPtr<CefV8Value> event_calls;
    std::map<int, Timer*> timers;
    // Not reset by navigation, so an id kept from the previous page never names a timer of the
    // next one.
    int next_timer_id = 1;
    // True from a navigation request until its posted task starts.
    bool navigating = false;
  };

  // The natives the window script is built around; one per page context.
  class WindowNatives : public CefV8Handler {
   public:
    WindowNatives(Impl* host, Page* page) : host_(host), page_(page) {}
    bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& retval, CefString& exception) override {
      std::string function = name.ToString();
      if (function == "setTimer" && arguments.size() == 3 && arguments[0]->IsFunction()) {
        retval = CefV8Value::CreateInt(host_->StartTimer(page_, arguments[0],
                                                         arguments[1]->GetDoubleValue(),
                                                         arguments[2]->GetBoolValue()));
      } else if (function == "clearTimer" && arguments.size() == 1) {
        host_->ClearTimer(page_, arguments[0]->GetIntValue());
      } else if (function == "print" && arguments.size() == 2) {
        FILE* stream = arguments[0]->GetIntValue() == 2 ? stderr : stdout;
        // The other stream is flushed first, so that lines keep their order when both streams end
        // up in one place.
        std::fflush(stream == stderr ? stdout : stderr);
        std::fprintf(stream, "%s\n", arguments[1]->GetStringValue().ToString().c_str());
        std::fflush(stream);
      } else if (function == "close" && arguments.empty()) {
        host_->Close();
      } else if (function == "navigate" && arguments.size() == 1) {
        host_->Navigate(page_, arguments[0]->GetStringValue().ToString());
      } else {
        exception = "Invalid call of the window native " + function + ".";
      }
      return true;
    }

   private:
    Impl* host_;
    Page* page_;
    IMPLEMENT_REFCOUNTING(WindowNatives);
  };

  void LoadPage(Page* page) {
    std::string url = page->frame->url();
    std::string text, error;
    bool read = ReadUrl(url, &text, &error);
    // Judged without query or fragment, so "a.js?v=1" is run as a script. Any other name is parsed
    // as HTML.
    bool html = !EndsWith(url.substr(0, url.find_first_of("?#")), ".js");
    HtmlPage parsed;
    if (read && html) parsed = ParseHtmlPage(text);

    // The window exists by the time the handler hears of the context.
    page->context = renderer_.CreateContext(page->frame, [&](CefRefPtr<CefV8Context> context) {
      // Set here already, because InstallWindow needs the context before CreateContext has
      // returned it.
      page->context = context;
      InstallWindow(page, url, parsed.title);
    });
    // The context stays after a failed read, with its window but without scripts or load events,
    // and is released with the others.
    if (!read) return ReportLoadFailure(url, error);
    if (!html) {
      renderer_.ExecuteScript(page->context, text, url, 0);
    } else {
      for (const HtmlScript& script : parsed.scripts) {
        if (!page->context->IsValid()) return;
        if (!script.external) {
          renderer_.ExecuteScript(page->context, script.code, url, script.line);
          continue;
        }
        std::string script_url = ResolveUrl(url, script.src);
        std::string code;
        // An unreadable script is reported and makes the exit code 1, but the scripts after it
        // still run.
        if (ReadUrl(script_url, &code, &error))
          renderer_.ExecuteScript(page->context, code, script_url, 0);
        else
          ReportLoadFailure(script_url, error);
      }
    }
    // As a browser does once the page's scripts have run; pages written for
    // one start from window.onload. A page that closed the window or left
    // meanwhile hears neither.
    if (closing_ || page->navigating) return;
    DispatchEvent(page, "DOMContentLoaded");
    // Checked again because a DOMContentLoaded listener may itself close the window or navigate.
    if (closing_ || page->navigating) return;
    DispatchEvent(page, "load");
  }

  void InstallWindow(Page* page, const std::string& url, const std::string& title) {
    page->event_calls = InstallWindowScript(page->context, new WindowNatives(this, page), url, title);
  }

  // Delivers one event to the page's listeners, each call with its own
  // microtasks run after it, as separate tasks would have them.
  void DispatchEvent(Page* page, const char* type) {
    if (!page->context || !page->context->IsValid() || !page->event_calls) return;
    CefRefPtr<CefV8Context> context = page->context;
    context->Enter();
    CefRefPtr<CefV8Value> calls =
        page->event_calls->ExecuteFunction(nullptr, {CefV8Value::CreateString(type)});
    for (int i = 0; calls && calls->IsArray() && i < calls->GetArrayLength(); ++i) {
      CefRefPtr<CefV8Value> call = calls->GetValue(i);
      // The result is ignored, so a listener that throws does not keep the later ones from
      // running.
      if (call && call->IsFunction()) call->ExecuteFunction(nullptr, {});
      renderer_.RunMicrotasks();
    }
    context->Exit();
  }

  // Runs the unload listeners, stops the page's timers and releases its
  // context.
  void UnloadPage(Page* page) {
    if (!page->context || !page->context->IsValid()) return;
    CefRefPtr<CefV8Context> context = page->context;
    // The listeners need a live context and may start timers, so the timers are cleared only
    // afterwards.
    DispatchEvent(page, "unload");
    while (!page->timers.empty()) ClearTimer(page, page->timers.begin()->first);
    page->event_calls = nullptr;
    renderer_.ReleaseContext(context);
    page->context = nullptr;
  }

  int StartTimer(Page* page, CefRefPtr<CefV8Value> callback, double delay, bool repeat) {
    auto* timer = new Timer;
    timer->id = page->next_timer_id++;
    timer->repeat = repeat;
    timer->callback = callback;
    timer->page = page;
    timer->host = this;
    uv_timer_init(renderer_.loop(), &timer->handle);
    timer->handle.data = timer;
    // The delay counts from now, not from the loop's last look at the clock
    // (which may be long ago while a page is loading).
    uv_update_time(renderer_.loop());
    // NaN, negative and too large delays become 0, and fractions are cut: 3000000000 gives 0, 1.9
    // gives 1.
    uint64_t timeout = delay > 0 && delay < 2147483647.0 ? static_cast<uint64_t>(delay) : 0;
    // A repeat of 0 means one shot to libuv, so an interval with no delay repeats every 1 ms
    // instead.
    uv_timer_start(&timer->handle, &Impl::OnTimer, timeout, repeat ? (timeout > 0 ? timeout : 1) : 0);
    page->timers[timer->id] = timer;
    return timer->id;
  }

  // Unknown ids are ignored. Erasing the entry before closing means a second clear finds nothing
  // and cannot close the same handle twice.
  void ClearTimer(Page* page, int id) {
    auto found = page->timers.find(id);
    if (found == page->timers.end()) return;
    Timer* timer = found->second;
    page->timers.erase(found);
    uv_close(reinterpret_cast<uv_handle_t*>(&timer->handle),
             [](uv_handle_t* handle) { delete static_cast<Timer*>(handle->data); });
  }

  static void OnTimer(uv_timer_t* handle) {
    auto* timer = static_cast<Timer*>(handle->data);
    Impl* host = timer->host;
    Page* page = timer->page;
    // This reference keeps the function alive whatever the callback does to its own timer.
    CefRefPtr<CefV8Value> callback = timer->callback;
    // A one-shot timer leaves the map before its callback runs, so clearing its own id from inside
    // is harmless.
    if (!timer->repeat) host->ClearTimer(page, timer->id);
    callback->ExecuteFunctionWithContext(page->context, nullptr, {});
    host->renderer_.RunMicrotasks();
  }

  static void OnTimeout(uv_timer_t* handle) {
    auto* host = static_cast<Impl*>(handle->data);
    host->timed_out_ = true;
    host->Close();
  }

  void Close() {
    closing_ = true;
    renderer_.Quit();
  }

  void Navigate(Page* page, const std::string& reference) {
    // The first request wins; further ones are dropped until its task has started.
    if (page->navigating || closing_) return;
    page->navigating = true;
    std::string url = ResolveUrl(page->frame->url(), reference);
    // Keeps the loop from ending as idle before the posted task runs; the task gives the hold back
    // first thing.
    renderer_.HoldOpen();
    // Posted rather than done at once, because the caller is a script running in the very context
    // that UnloadPage releases.
    CefPostTask(TID_RENDERER, base::Bind([this, page, url] {
                  renderer_.ReleaseHold();
                  // Cleared before LoadPage, which would otherwise withhold the new page's events
                  // and ignore its own navigation requests.
                  page->navigating = false;
                  if (closing_) return;
                  if (handler_ && handler_->OnBeforeNavigation(renderer_.browser(), page->frame, url))
                    return;
                  UnloadPage(page);
                  page->frame->SetURL(url);
                  LoadPage(page);
                }));
  }

  void ReportLoadFailure(const std::string& url, const std::string& error) {
    load_failed_ = true;
    std::fflush(stdout);
    std::fprintf(stderr, "webhost: cannot load %s: %s\n", url.c_str(), error.c_str());
  }

  CefRefPtr<CefApp> app_;
  // handler_ and options_ must stay declared before renderer_: members are initialised in
  // declaration order, and renderer_ is built from both.
  CefRefPtr<CefRenderProcessHandler> handler_;
  PageHostOptions options_;
  RendererThread renderer_;
  uv_timer_t timeout_;
  std::vector<std::unique_ptr<Page>> pages_;
  bool closing_ = false;
  bool timed_out_ = false;
  bool had_uncaught_ = false;
  bool load_failed_ = false;
};

PageHost::PageHost(CefRefPtr<CefApp> app, PageHostOptions options)
    : impl_(new Impl(app, std::move(options))) {}

PageHost::~PageHost() = default;

int PageHost::Run() { return impl_->Run(); }
