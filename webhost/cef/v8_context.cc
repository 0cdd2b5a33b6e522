// Contexts, their per-context state and exceptions.
#include "cef/impl/v8_impl.h"
#include "cef/renderer_thread.h"

namespace cef_impl {
namespace {

// Embedder slot of a context that points at its ContextState.
constexpr int kStateSlot = 4;

// Needs a live RendererThread, since the pointer is used untested. The static CefV8Context
// functions at the end test it for null first.
v8::Isolate* Isolate() { return RendererThread::Get()->isolate(); }

// A counted handle on a shared ContextState. Several may stand for one context, and each counts
// only its own Enter calls.
class ContextImpl : public CefV8Context {
 public:
  explicit ContextImpl(std::shared_ptr<ContextState> state) : state_(std::move(state)) {}
  ~ContextImpl() override {
    // Leave what this object entered so the isolate's context stack stays sound.
    while (entered_ > 0) Exit();
  }

  bool IsValid() override { return state_->valid; }
  CefRefPtr<CefFrame> GetFrame() override { return state_->frame; }

  CefRefPtr<CefV8Value> GetGlobal() override {
    // Invalidate clears valid for good, so a wrapper kept past its context's release answers null
    // here instead of reaching into V8.
    if (!state_->valid) return nullptr;
    v8::HandleScope scope(Isolate());
    v8::Local<v8::Context> context = state_->Get(Isolate());
    return WrapValue(Isolate(), context, context->Global());
  }

  bool Enter() override {
    if (!state_->valid) return false;
    // The scope covers only the local handle. The context stays entered after it closes, until the
    // matching Exit.
    v8::HandleScope scope(Isolate());
    state_->Get(Isolate())->Enter();
    ++entered_;
    return true;
  }

  bool Exit() override {
    // Tests the handle and not valid, so a context invalidated while entered can still be left. An
    // Exit without an Enter through this same object is refused.
    if (entered_ == 0 || state_->context.IsEmpty()) return false;
    v8::HandleScope scope(Isolate());
    state_->Get(Isolate())->Exit();
    --entered_;
    return true;
  }

  bool IsSame(CefRefPtr<CefV8Context> that) override {
    // The cast gives null for a null argument, which counts as not the same. Two wrappers are the
    // same when they share one state.
    auto* other = dynamic_cast<ContextImpl*>(that.get());
    return other && other->state_ == state_;
  }

  // True comes with retval set. False comes with an exception if V8 left a message, and with both
  // outputs null if the context is no longer valid.
  bool Eval(const CefString& code, CefRefPtr<CefV8Value>& retval,
            CefRefPtr<CefV8Exception>& exception) override {
    retval = nullptr;
    exception = nullptr;
    if (!state_->valid) return false;
    v8::Isolate* isolate = Isolate();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> context = state_->Get(isolate);
    v8::Context::Scope context_scope(context);
    // Compiled as a script of its own: what an indirect eval does (global
    // scope, the completion value), without going through the page's eval,
    // which the page may have replaced.
    v8::TryCatch try_catch(isolate);
    v8::Local<v8::Script> script;
    v8::Local<v8::Value> result;
    // A failed compile skips Run. Syntax errors and thrown errors both end up in try_catch.
    if (v8::Script::Compile(context, ToV8String(isolate, code)).ToLocal(&script) &&
        script->Run(context).ToLocal(&result)) {
      retval = WrapValue(isolate, context, result);
      return true;
    }
    // Must run while context_scope is open, because ExceptionImpl reads the line and columns
    // through the current context.
    if (!try_catch.Message().IsEmpty()) exception = WrapException(isolate, try_catch.Message());
    return false;
  }

 private:
  std::shared_ptr<ContextState> state_;
  int entered_ = 0;
  IMPLEMENT_REFCOUNTING(ContextImpl);
};

class ExceptionImpl : public CefV8Exception {
 public:
  // Copies everything out of the message at once, so the getters need neither V8 nor the context
  // later. Details V8 can't supply stay empty or 0.
  ExceptionImpl(v8::Isolate* isolate, v8::Local<v8::Message> message) {
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    message_ = FromV8String(isolate, message->Get());
    v8::Local<v8::String> source_line;
    if (!context.IsEmpty() && message->GetSourceLine(context).ToLocal(&source_line))
      source_line_ = FromV8String(isolate, source_line);
    resource_name_ = FromV8String(isolate, message->GetScriptResourceName());
    if (!context.IsEmpty()) {
      line_number_ = message->GetLineNumber(context).FromMaybe(0);
      start_column_ = message->GetStartColumn(context).FromMaybe(0);
      end_column_ = message->GetEndColumn(context).FromMaybe(0);
    }
    start_position_ = message->GetStartPosition();
    end_position_ = message->GetEndPosition();
  }

  CefString GetMessage() override { return message_; }
  CefString GetSourceLine() override { return source_line_; }
  CefString GetScriptResourceName() override { return resource_name_; }
  int GetLineNumber() override { return line_number_; }
  int GetStartPosition() override { return start_position_; }
  int GetEndPosition() override { return end_position_; }
  int GetStartColumn() override { return start_column_; }
  int GetEndColumn() override { return end_column_; }

 private:
  CefString message_, source_line_, resource_name_;
  int line_number_ = 0, start_position_ = 0, end_position_ = 0, start_column_ = 0,
      end_column_ = 0;
  IMPLEMENT_REFCOUNTING(ExceptionImpl);
};

}  // namespace

// Clears valid first, then cuts the handles and trackers loose. Each cleared handle drops a shared
// reference to this state, so the caller needs one of its own during the call.
void ContextState::Invalidate() {
  valid = false;
  for (ObjectHandle* handle = handles.TakeAll(); handle;) {
    // Handles are only reset and unlinked, not deleted, as their ValueImpl owns them. The null
    // state tells ~ObjectHandle that there is no set to leave.
    ObjectHandle* next = handle->next;
    handle->object.Reset();
    handle->previous = handle->next = nullptr;
    handle->state = nullptr;
    handle = next;
  }
  interceptor_template.Reset();
  direct_template.Reset();
  tracker_key.Reset();
  length_key.Reset();
  for (Tracker* tracker = trackers.TakeAll(); tracker;) {
    // Read before Destroy, which deletes the tracker.
    Tracker* next = tracker->next;
    tracker->Destroy(Isolate());
    tracker = next;
  }
}

namespace {
std::shared_ptr<ContextState>* StateHolderOf(v8::Local<v8::Context> context) {
  // Slot 4 exists only from five fields up; a context with four has slots 0 to 3 and so carries no
  // state.
  if (context->GetNumberOfEmbedderDataFields() <= kStateSlot) return nullptr;
  return static_cast<std::shared_ptr<ContextState>*>(context->GetAlignedPointerFromEmbedderData(kStateSlot));
}
}  // namespace

// Returns a counted copy, which keeps the state alive even if the slot is replaced meanwhile.
std::shared_ptr<ContextState> StateOf(v8::Local<v8::Context> context) {
  std::shared_ptr<ContextState>* holder = StateHolderOf(context);
  return holder ? *holder : nullptr;
}

// Saves the reference counting of StateOf, but the pointer lasts only as long as another owner
// does.
ContextState* BorrowedStateOf(v8::Local<v8::Context> context) {
  std::shared_ptr<ContextState>* holder = StateHolderOf(context);
  return holder ? holder->get() : nullptr;
}

// The slot owns a heap-allocated shared_ptr. The old one is deleted before state is copied, so
// state must not refer to it. A null state empties the slot.
void AttachState(v8::Local<v8::Context> context, const std::shared_ptr<ContextState>& state) {
  if (context->GetNumberOfEmbedderDataFields() > kStateSlot) {
    delete static_cast<std::shared_ptr<ContextState>*>(
        context->GetAlignedPointerFromEmbedderData(kStateSlot));
  }
  context->SetAlignedPointerInEmbedderData(
      kStateSlot, state ? new std::shared_ptr<ContextState>(state) : nullptr);
}

CefRefPtr<CefV8Context> WrapContext(const std::shared_ptr<ContextState>& state) {
  return new ContextImpl(state);
}

CefRefPtr<CefV8Exception> WrapException(v8::Isolate* isolate, v8::Local<v8::Message> message) {
  return new ExceptionImpl(isolate, message);
}

}  // namespace cef_impl

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  RendererThread* renderer = RendererThread::Get();
  // Checked before asking for the context, so that outside script the answer is null. A context
  // without a state gives null too.
  if (!renderer || !renderer->isolate()->InContext()) return nullptr;
  v8::HandleScope scope(renderer->isolate());
  auto state = cef_impl::StateOf(renderer->isolate()->GetCurrentContext());
  return state ? cef_impl::WrapContext(state) : nullptr;
}

CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
  RendererThread* renderer = RendererThread::Get();
  if (!renderer || !renderer->isolate()->InContext()) return nullptr;
  v8::HandleScope scope(renderer->isolate());
  // May differ from the current context: a function of another context runs in its own, while the
  // entered one stays that of the last Enter.
  auto state = cef_impl::StateOf(renderer->isolate()->GetEnteredOrMicrotaskContext());
  return state ? cef_impl::WrapContext(state) : nullptr;
}

bool CefV8Context::InContext() {
  RendererThread* renderer = RendererThread::Get();
  return renderer && renderer->isolate()->InContext();
}
