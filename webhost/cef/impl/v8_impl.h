// Internals of the V8 value and context classes, shared by the layer's own
// sources only. Everything here lives on the renderer thread.
#pragma once

#include "cef/cef_v8.h"

#include <v8.h>

#include <memory>
#include <string>

namespace cef_impl {

struct ObjectHandle;
struct Tracker;

// The objects a context must reach when it is released, linked through
// themselves: adding and removing one allocates nothing, and both happen
// for every wrapped object and every buffer. T has `previous` and `next`.
template <class T>
class LinkedList {
 public:
  void Add(T* item) {
    item->previous = nullptr;
    item->next = head_;
    if (head_) head_->previous = item;
    head_ = item;
  }
  // item must be in this list.
  void Remove(T* item) {
    (item->previous ? item->previous->next : head_) = item->next;
    if (item->next) item->next->previous = item->previous;
    item->previous = item->next = nullptr;
  }
  // Empties the list and gives its first item; the rest follow through
  // `next`, which the caller reads before it lets an item go.
  T* TakeAll() {
    T* first = head_;
    head_ = nullptr;
    return first;
  }

 private:
  T* head_ = nullptr;
};

// One per script context: the frame it belongs to, whether it is still
// alive, and every V8 handle and tracker that must go when it is released.
struct ContextState {
  v8::Global<v8::Context> context;
  CefRefPtr<CefFrame> frame;
  bool valid = true;
  LinkedList<ObjectHandle> handles;
  LinkedList<Tracker> trackers;
  // The template of objects with an indexed interceptor, made on first use;
  // the second one, of direct objects, also declares a read-only "length".
  v8::Global<v8::ObjectTemplate> interceptor_template;
  v8::Global<v8::ObjectTemplate> direct_template;
  // The private key of object trackers, cached on first use.
  v8::Global<v8::Private> tracker_key;
  // "length" of direct objects, internalized, cached on first use.
  v8::Global<v8::String> length_key;

  v8::Local<v8::Context> Get(v8::Isolate* isolate) const { return context.Get(isolate); }
  // Resets every handle and deletes every tracker (releasing user data).
  void Invalidate();
};

// The state of a context (null for contexts the layer did not make).
std::shared_ptr<ContextState> StateOf(v8::Local<v8::Context> context);
// The same without taking a share, for paths run on every call: the pointer
// is the context's and stays good while the context is alive.
ContextState* BorrowedStateOf(v8::Local<v8::Context> context);
void AttachState(v8::Local<v8::Context> context, const std::shared_ptr<ContextState>& state);

// The persistent handle behind an object value. Deleted on the renderer
// thread; a context release resets it first (the value turns invalid).
struct ObjectHandle {
  ObjectHandle(v8::Isolate* isolate, v8::Local<v8::Object> object,
               std::shared_ptr<ContextState> state);
  ~ObjectHandle();
  bool IsValid() const { return state && state->valid && !object.IsEmpty(); }

  v8::Global<v8::Object> object;
  std::shared_ptr<ContextState> state;
  ObjectHandle* previous = nullptr;  // in state->handles while state is set
  ObjectHandle* next = nullptr;
};

// Indexed access answered on V8 values, for intercepted objects on hot paths
// (buffers): the layer calls it instead of wrapping the holder, the value
// and the result for the object's CefV8Interceptor. user_data is the one the
// object shows (owned by it, or by the object it is a view of), and the
// object sees elements [offset, offset + length) of it as its 0, 1, ...;
// an object with user data of its own sees all of it (offset 0, length
// SIZE_MAX). Get sets *result and answers true, or answers false to fall
// through to ordinary properties; Set answers whether it took the
// assignment. View gives the user data of such a window as an object of its
// own would carry it.
class DirectIndexedAccess {
 public:
  virtual bool Get(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length,
                   uint32_t index, v8::Local<v8::Value>* result) = 0;
  virtual bool Set(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length,
                   uint32_t index, v8::Local<v8::Value> value) = 0;
  virtual CefRefPtr<CefBase> View(CefBase* user_data, size_t offset, size_t length) = 0;

 protected:
  ~DirectIndexedAccess() = default;
};

// What an object made through the layer carries: its handler or accessor,
// the user data and the external memory reported for it. Freed when the
// object is collected or its context released.
struct Tracker {
  CefString function_name;
  CefRefPtr<CefV8Handler> handler;
  CefRefPtr<CefV8Accessor> accessor;
  CefRefPtr<CefV8Interceptor> interceptor;
  DirectIndexedAccess* direct = nullptr;  // not owned: lives as long as the process
  CefRefPtr<CefBase> user_data;
  int external_memory = 0;
  v8::Global<v8::Object> weak;
  ContextState* state = nullptr;
  Tracker* previous = nullptr;  // in state->trackers while state is set
  Tracker* next = nullptr;

  // Ties this (heap-allocated) tracker to object, weakly, and registers it
  // with the object's context state, which then owns it.
  void Attach(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Object> object,
              ContextState* owner);
  // The object's tracker; an untracked view (NewInterceptedViewDirect) is
  // given one here.
  static Tracker* Find(v8::Isolate* isolate, v8::Local<v8::Context> context,
                       v8::Local<v8::Object> object);
  // Drops the tracker: gives back the external memory, releases user data.
  void Destroy(v8::Isolate* isolate);
};

// Wraps a V8 value; objects are tied to the given context.
CefRefPtr<CefV8Value> WrapValue(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                v8::Local<v8::Value> value);
// The V8 value of a wrapped value (undefined for null pointers).
v8::Local<v8::Value> UnwrapValue(v8::Isolate* isolate, CefRefPtr<CefV8Value> value);
// function->ExecuteFunction(object, arguments) with the arguments already V8
// values (handles of the caller's handle scope), for hot paths where wrapping
// each argument costs more than the call itself. Same context choice,
// receiver rule and verbose TryCatch; null when the call fails.
CefRefPtr<CefV8Value> ExecuteFunctionDirect(CefRefPtr<CefV8Value> function,
                                            CefRefPtr<CefV8Value> object, int argc,
                                            v8::Local<v8::Value> argv[]);
// CefV8Value::CreateObject(nullptr, interceptor) followed by SetUserData,
// AdjustExternallyAllocatedMemory and a read-only own "length" of the given
// value, as a V8 object of context, for hot paths that make many such
// objects; direct, when given, answers the object's indexed access in place
// of the interceptor. "length" is declared by the objects' template, so it
// sits in a field of their shared map instead of a property store each
// object would allocate. Empty when the context is not the layer's or was
// released.
v8::MaybeLocal<v8::Object> NewInterceptedObjectDirect(v8::Isolate* isolate,
                                                      v8::Local<v8::Context> context,
                                                      CefRefPtr<CefV8Interceptor> interceptor,
                                                      CefRefPtr<CefBase> user_data,
                                                      int external_memory, uint32_t length,
                                                      DirectIndexedAccess* direct = nullptr);
// An object like those NewInterceptedObjectDirect makes (same interceptor,
// direct access and read-only "length" = length) that shows elements
// [offset, offset + length) of of's user data (of being such an object or
// a view of one) without a tracker or user data of its own: making one costs
// no native allocation and no weak handle, and it keeps of alive. The window
// must lie inside what of shows. The first call that needs its own user data
// (Tracker::Find: GetUserData, SetUserData, ...) gives it a tracker whose
// user data is direct->View of the window. Empty when of is no such object
// or the context is gone.
v8::MaybeLocal<v8::Object> NewInterceptedViewDirect(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                                    v8::Local<v8::Object> of, uint32_t offset,
                                                    uint32_t length);
// The user data an object made by one of the two above shows, and its
// window (see DirectIndexedAccess), without giving a view a tracker. The
// pointer is owned by the object (or the one it is a view of) and lives as
// long as it does. False for other objects and once their context is gone
// (a released context unhooks its trackers from their objects, so no
// context needs to be looked up: this runs on every getAt and b[i]).
bool DirectWindowOf(v8::Local<v8::Object> object, CefBase** user_data, size_t* offset, size_t* length);
v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text);
CefString FromV8String(v8::Isolate* isolate, v8::Local<v8::Value> value);
CefRefPtr<CefV8Context> WrapContext(const std::shared_ptr<ContextState>& state);
CefRefPtr<CefV8Exception> WrapException(v8::Isolate* isolate, v8::Local<v8::Message> message);
// The callback of functions made by CreateFunction (data: their tracker).
void CallTrackedHandler(const v8::FunctionCallbackInfo<v8::Value>& info);
// Calls a native handler for a script call of a function made by the layer.
void InvokeHandler(CefV8Handler* handler, const CefString& name,
                   const v8::FunctionCallbackInfo<v8::Value>& info);

}  // namespace cef_impl

namespace cef_impl {
// Called when the first context is made: later extensions are refused.
void CloseExtensionRegistration();
}  // namespace cef_impl
