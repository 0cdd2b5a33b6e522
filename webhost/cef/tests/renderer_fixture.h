// A renderer thread with one page context, entered for the whole test, and a
// handler that records uncaught exceptions.
#pragma once

#include "cef/cef_app.h"
#include "cef/renderer_thread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TestFrame : public CefFrame {
 public:
  explicit TestFrame(std::string url) : url_(std::move(url)) {}
  CefString GetURL() override { return url_; }
  int64_t GetIdentifier() override { return 7; }

 private:
  std::string url_;
  IMPLEMENT_REFCOUNTING(TestFrame);
};

class RecordingHandler : public CefRenderProcessHandler {
 public:
  void OnUncaughtException(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>,
                           CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace>) override {
    uncaught.push_back(exception->GetMessage().ToString());
  }
  void OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                         CefRefPtr<CefV8Context> context) override {
    // Read inside the callback, because the context turns invalid soon after the handler returns.
    released_while_valid.push_back(context->IsValid());
  }
  std::vector<std::string> uncaught;
  std::vector<bool> released_while_valid;
  IMPLEMENT_REFCOUNTING(RecordingHandler);
};

// Member order matters: handler_ is built first because renderer_ takes it, and renderer_ must
// exist before it can make context_. Destruction runs the other way round.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest()
      : handler_(new RecordingHandler),
        renderer_("--expose-gc", handler_),
        context_(renderer_.CreateContext(new TestFrame("file:///tmp/page.html"))) {
    context_->Enter();
  }
  ~RendererTest() override {
    // A test that releases the context has to exit it first, so there is nothing left to undo
    // here.
    if (context_->IsValid()) context_->Exit();
  }

  // The value of code evaluated in the page context; fails the test on an
  // exception.
  CefRefPtr<CefV8Value> Eval(const std::string& code) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    bool ok = context_->Eval(code, result, exception);
    // A function that returns a value cannot use ASSERT, so after a failure the caller goes on
    // with a null result.
    EXPECT_TRUE(ok) << code << ": " << (exception ? exception->GetMessage().ToString() : "");
    return result;
  }

  // Two passes, since weak callbacks of the first can let go of things that only a second can
  // collect.
  void CollectGarbage() { Eval("gc(); gc();"); }

  CefRefPtr<RecordingHandler> handler_;
  RendererThread renderer_;
  CefRefPtr<CefV8Context> context_;
};
