// A renderer whose handler is the runtime's application object, with page
// contexts made on request; the runtime is started as a renderer process
// starts it. Each page has the page host's window (the bootstrap binds its
// timers and unload event), but its timers never fire: these tests drive
// the renderer's tasks themselves and nothing here runs the loop for them.
#pragma once

#include "cef/renderer_thread.h"
#include "host/inert_window.h"
#include "host/window_script.h"
#include "src/corvane_app.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class PageFrame : public CefFrame {
 public:
  explicit PageFrame(std::string url) : url_(std::move(url)) {}
  CefString GetURL() override { return url_; }
  int64_t GetIdentifier() override { return 1; }

 private:
  std::string url_;
  IMPLEMENT_REFCOUNTING(PageFrame);
};

class PageTest : public ::testing::Test {
 protected:
  PageTest() : app_(new CorvaneApp), renderer_("--expose-gc", app_.get()) {
    app_->OnRenderThreadCreated(nullptr);
    app_->OnWebKitInitialized();
  }

  // A page context for url, entered until Leave (the fixture keeps it).
  CefRefPtr<CefV8Context> Open(const std::string& url) {
    CefRefPtr<CefV8Context> context = renderer_.CreateContext(
        new PageFrame(url), [&url](CefRefPtr<CefV8Context> page) {
          EXPECT_TRUE(InstallWindowScript(page, new InertWindowNatives, url, ""));
        });
    context->Enter();
    pages_.push_back(context);
    return context;
  }
  void Leave(CefRefPtr<CefV8Context> context) { context->Exit(); }

  // The value of code in the entered context, or the message it threw as
  // "throws: <message>" (a string value).
  std::string Run(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    if (!context) return "no page entered";
    if (!context->Eval(code, result, exception))
      return "throws: " + (exception ? exception->GetMessage().ToString() : std::string());
    if (result->IsString()) return result->GetStringValue().ToString();
    if (result->IsBool()) return result->GetBoolValue() ? "true" : "false";
    if (result->IsDouble()) return std::to_string(result->GetDoubleValue());
    return result->IsUndefined() ? "undefined" : "object";
  }
  double Number(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_TRUE(CefV8Context::GetCurrentContext()->Eval(code, result, exception)) << code;
    return result ? result->GetDoubleValue() : 0;
  }

  CefRefPtr<CorvaneApp> app_;
  RendererThread renderer_;
  std::vector<CefRefPtr<CefV8Context>> pages_;
};
