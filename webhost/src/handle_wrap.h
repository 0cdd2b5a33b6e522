// Long-lived libuv handles of a page (file watchers and the like). Each is a
// native object that owns one handle on the loop thread's loop, is attached
// to a script object and reports what the handle sees to that object on the
// renderer thread. Script closes it, or the page's Environment does when the
// page context goes.
#pragma once

#include "cef/cef_v8.h"
#include "src/binding_method.h"
#include "src/user_data.h"

#include <uv.h>

// What an Environment knows of the handles its page opened: when the page
// context goes, each is closed.
class HandleWrap : public virtual CefBase {
 public:
  // Stops the handle for good; context is the page's, still valid during
  // the call. Renderer thread.
  virtual void Close(CefRefPtr<CefV8Context> context) = 0;
};

// The common life of a page's loop handle. The renderer thread owns the
// active flag and the page's handle list; the loop thread owns the handle.
// While the handle is initialised on the loop (from its start until its
// close callback), the handle's data points at this object and the loop
// holds one reference to it, so the object outlives every libuv callback.
class LoopHandleWrap : public RuntimeUserData, public HandleWrap {
 public:
  // Renderer thread. Start lists the handle with its page, keeps the page
  // open and hands the start to the loop thread; Stop undoes that and hands
  // over the close. Both do nothing when already done.
  void Start();
  void Stop();
  // At context release (the page has taken its whole list): as Stop,
  // without touching the list.
  void Close(CefRefPtr<CefV8Context> context) override;

  bool active() const { return active_; }

  // Counted from both threads; the object is deleted on the renderer thread
  // only (its script values belong there), or where the last reference goes
  // once the renderer has stopped.
  void AddRef() const override { ref_count_.AddRef(); }
  bool Release() const override;
  bool HasOneRef() const override { return ref_count_.HasOneRef(); }

 protected:
  // Made for object (the script object events are reported on) in the
  // current context. Renderer thread.
  LoopHandleWrap(int32_t kind, CefRefPtr<CefV8Value> object);
  ~LoopHandleWrap() override;

  // Loop thread: initialises the handle on loop (always) and starts it. On
  // false the base closes the initialised handle again.
  virtual bool StartOnLoop(uv_loop_t* loop) = 0;
  // The handle the derived class embeds.
  virtual uv_handle_t* handle() = 0;

  // Renderer thread: calls this->name(arguments...) on the script object,
  // inside its context, when the handle is still active and its page still
  // has an Environment; otherwise nothing. A missing or throwing callback
  // is swallowed (a throw is reported as uncaught).
  template <class MakeArguments>
  void Report(const char* name, MakeArguments make_arguments);

  CefRefPtr<CefV8Value> object() const { return object_; }

 private:
  friend void CloseHandleWrapsOnLoop(uv_loop_t* loop);
  void Enter();
  void Exit();
  bool CanReport();
  void Call(const char* name, const CefV8ValueList& arguments);
  // Renderer thread: ends the active state and releases the page's hold.
  bool Deactivate();
  // Loop thread.
  void StartFromQueue(uv_loop_t* loop);
  void CloseOnLoop();
  static void OnClosed(uv_handle_t* handle);

  bool active_ = false;
  CefRefPtr<CefV8Context> context_;
  CefRefPtr<CefV8Value> object_;
  CefRefCount ref_count_;
};

template <class MakeArguments>
void LoopHandleWrap::Report(const char* name, MakeArguments make_arguments) {
  if (!CanReport()) return;
  Enter();
  Call(name, make_arguments());
  Exit();
}

// A LoopHandleWrap over one libuv handle type, embedded in the object.
template <class UvHandle>
class HandleWrapOf : public LoopHandleWrap {
 protected:
  using LoopHandleWrap::LoopHandleWrap;
  uv_handle_t* handle() override { return reinterpret_cast<uv_handle_t*>(&handle_); }
  // The wrap that embeds handle (loop thread, inside a libuv callback).
  template <class Wrap>
  static Wrap* FromHandle(UvHandle* handle) {
    return static_cast<Wrap*>(static_cast<LoopHandleWrap*>(handle->data));
  }

  UvHandle handle_{};
};

// How many handle wraps exist (any thread; for leak checks).
size_t LoopHandleWrapCount();

// Closes every handle wrap's handle still open on loop, with the close
// callback that lets go of its wrap. The loop thread's stop calls it once
// the thread is joined, before it closes whatever else is left.
void CloseHandleWrapsOnLoop(uv_loop_t* loop);

// The script side shared by the handle classes. A class's constructor sets
// "_wrap" on the new object (an empty holder, read-only, not deletable); the
// native object is the holder's user data.

// new Class(): sets the holder on receiver; no result.
void SetWrapHolder(CefRefPtr<CefV8Value> receiver);
// The holder of receiver, or null when it has none.
CefRefPtr<CefV8Value> WrapHolder(CefRefPtr<CefV8Value> receiver);
// The wrap of kind T attached to receiver's holder, or null.
template <class T>
CefRefPtr<T> AttachedWrap(CefRefPtr<CefV8Value> receiver) {
  CefRefPtr<CefV8Value> holder = WrapHolder(receiver);
  if (!holder) return nullptr;
  CefRefPtr<CefBase> data = holder->GetUserData();
  return UserDataAs<T>(data.get());
}
// A class function "Constructor" calling constructor, with start and the
// given stop method on its prototype.
CefRefPtr<CefV8Value> MakeHandleClass(BindingMethod& constructor, BindingMethod& start,
                                      const char* stop_name, BindingMethod& stop);
// False (and the exception set) unless a start call has exactly three
// arguments.
bool CheckStartArguments(const CefV8ValueList& arguments, CefString& exception);
