// Script values: primitives are copied out of V8 when wrapped (their kind is
// fixed then); objects keep a persistent handle tied to their context.
#include "cef/cef_task.h"
#include "cef/impl/v8_impl.h"
#include "cef/renderer_thread.h"

#include <cstdint>


namespace cef_impl {
namespace {

v8::Isolate* Isolate() { return RendererThread::Get()->isolate(); }

// Deletes an object handle on the renderer thread. When the renderer is gone
// the handle was already reset by its context's release, and deleting it
// here touches nothing of V8.
void DeleteHandle(ObjectHandle* handle) {
  // Values that are not objects have no handle, yet ~ValueImpl calls this for them as well.
  if (!handle) return;
  if (CefCurrentlyOn(TID_RENDERER)) {
    delete handle;
    return;
  }
  if (!CefPostTask(TID_RENDERER, base::Bind([handle] { delete handle; }))) delete handle;
}

// The private key under which objects hold their tracker. Looking it up
// costs a string and a table search, so each context keeps it once found.
v8::Local<v8::Private> TrackerKey(v8::Isolate* isolate, ContextState* state) {
  // Without a state the key is looked up afresh. ForApi gives the same key for the same name
  // within an isolate, so cached and uncached look-ups agree.
  if (state && !state->tracker_key.IsEmpty()) return state->tracker_key.Get(isolate);
  v8::Local<v8::Private> key =
      v8::Private::ForApi(isolate, v8::String::NewFromUtf8Literal(isolate, "cef::tracker"));
  if (state) state->tracker_key.Reset(isolate, key);
  return key;
}

// A script value whose kind_ says which field counts: bool_, number_, double_, string_ or handle_.
// Primitives answer from their copy without V8. Work on objects goes through WithObject, which
// refuses dead handles, and data attached by the embedder is reached through the object's Tracker.
class ValueImpl : public CefV8Value {
 public:
  enum class Kind { kUndefined, kNull, kBool, kInt, kUInt, kDouble, kString, kObject };

  explicit ValueImpl(Kind kind) : kind_(kind) {}
  ~ValueImpl() override { DeleteHandle(handle_); }

  static CefRefPtr<ValueImpl> FromV8(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                     v8::Local<v8::Value> value) {
    if (value->IsUndefined()) return new ValueImpl(Kind::kUndefined);
    if (value->IsNull()) return new ValueImpl(Kind::kNull);
    if (value->IsBoolean()) return Bool(value->IsTrue());
    // The number tests go from narrow to wide, as IsNumber holds for all of them. So 5 becomes
    // kInt, 3000000000 becomes kUInt and 1.5 becomes kDouble.
    if (value->IsInt32()) return Int(value.As<v8::Int32>()->Value());
    if (value->IsUint32()) return UInt(value.As<v8::Uint32>()->Value());
    if (value->IsNumber()) return Double(value.As<v8::Number>()->Value());
    if (value->IsString()) return String(FromV8String(isolate, value));
    if (value->IsObject()) {
      std::shared_ptr<ContextState> state = StateOf(context);
      // An object handle must belong to a state that can reset it on release. Without one the
      // object is given up as undefined.
      if (!state) return new ValueImpl(Kind::kUndefined);
      CefRefPtr<ValueImpl> wrapped = new ValueImpl(Kind::kObject);
      // The handle's constructor enters it in the state's set, which is how Invalidate finds it.
      wrapped->handle_ = new ObjectHandle(isolate, value.As<v8::Object>(), state);
      return wrapped;
    }
    // Symbols and other exotic values have no kind here.
    return new ValueImpl(Kind::kUndefined);
  }

  static CefRefPtr<ValueImpl> Bool(bool value) {
    CefRefPtr<ValueImpl> v = new ValueImpl(Kind::kBool);
    v->bool_ = value;
    return v;
  }
  static CefRefPtr<ValueImpl> Int(int32_t value) {
    CefRefPtr<ValueImpl> v = new ValueImpl(Kind::kInt);
    v->number_.i = value;
    return v;
  }
  static CefRefPtr<ValueImpl> UInt(uint32_t value) {
    CefRefPtr<ValueImpl> v = new ValueImpl(Kind::kUInt);
    v->number_.u = value;
    return v;
  }
  static CefRefPtr<ValueImpl> Double(double value) {
    CefRefPtr<ValueImpl> v = new ValueImpl(Kind::kDouble);
    v->double_ = value;
    return v;
  }
  static CefRefPtr<ValueImpl> String(CefString value) {
    CefRefPtr<ValueImpl> v = new ValueImpl(Kind::kString);
    v->string_ = std::move(value);
    return v;
  }

  // The caller needs an open handle scope. An object whose context was released comes back as
  // undefined, not as an empty handle.
  v8::Local<v8::Value> ToV8(v8::Isolate* isolate) const {
    switch (kind_) {
      case Kind::kUndefined: return v8::Undefined(isolate);
      case Kind::kNull: return v8::Null(isolate);
      case Kind::kBool: return v8::Boolean::New(isolate, bool_);
      case Kind::kInt: return v8::Integer::New(isolate, number_.i);
      case Kind::kUInt: return v8::Integer::NewFromUnsigned(isolate, number_.u);
      case Kind::kDouble: return v8::Number::New(isolate, double_);
      case Kind::kString: return ToV8String(isolate, string_);
      case Kind::kObject:
        if (handle_ && handle_->IsValid()) return handle_->object.Get(isolate);
        return v8::Undefined(isolate);
    }
    return v8::Undefined(isolate);
  }

  // Primitives hold nothing of a context and so stay valid; an object is valid as long as its
  // handle is.
  bool IsValid() override { return kind_ != Kind::kObject || (handle_ && handle_->IsValid()); }
  bool IsUndefined() override { return kind_ == Kind::kUndefined; }
  bool IsNull() override { return kind_ == Kind::kNull; }
  bool IsBool() override { return kind_ == Kind::kBool; }
  // Both integer kinds answer yes to IsInt and IsUInt, and to IsDouble as well. The matching
  // getters accept the same kinds.
  bool IsInt() override { return kind_ == Kind::kInt || kind_ == Kind::kUInt; }
  bool IsUInt() override { return kind_ == Kind::kInt || kind_ == Kind::kUInt; }
  bool IsDouble() override {
    return kind_ == Kind::kInt || kind_ == Kind::kUInt || kind_ == Kind::kDouble;
  }
  bool IsString() override { return kind_ == Kind::kString; }
  bool IsObject() override { return kind_ == Kind::kObject; }
  bool IsArray() override { return WithObject([](auto, auto, auto object) { return object->IsArray(); }); }
  bool IsFunction() override {
    return WithObject([](auto, auto, auto object) { return object->IsFunction(); });
  }

  bool IsSame(CefRefPtr<CefV8Value> that) override {
    auto* other = dynamic_cast<ValueImpl*>(that.get());
    // Kinds must match first, so an int 5 and a double 5 are not the same value.
    if (!other || other->kind_ != kind_) return false;
    switch (kind_) {
      case Kind::kUndefined:
      case Kind::kNull: return true;
      case Kind::kBool: return bool_ == other->bool_;
      case Kind::kInt:
      // Comparing the unsigned member compares the 32 bits, which is right for signed values too.
      case Kind::kUInt: return number_.u == other->number_.u;
      case Kind::kDouble: return double_ == other->double_;
      case Kind::kString: return string_ == other->string_;
      case Kind::kObject:
        if (!IsValid() || !other->IsValid()) return false;
        // Compares the objects referred to, not the handles: two wrappers of one object are the
        // same.
        return handle_->object == other->handle_->object;
    }
    return false;
  }

  bool GetBoolValue() override { return kind_ == Kind::kBool && bool_; }
  // Reads the stored bits as signed, whatever the kind: a kUInt of 3000000000 gives -1294967296
  // here, while GetDoubleValue goes by the kind and gives 3000000000.
  int32_t GetIntValue() override { return IsInt() ? number_.i : 0; }
  uint32_t GetUIntValue() override { return IsUInt() ? number_.u : 0; }
  double GetDoubleValue() override {
    switch (kind_) {
      case Kind::kInt: return number_.i;
      case Kind::kUInt: return number_.u;
      case Kind::kDouble: return double_;
      default: return 0;
    }
  }
  CefString GetStringValue() override { return kind_ == Kind::kString ? string_ : CefString(); }

  // Not a passive question: for an untracked view, Tracker::Find may first attach a tracker and
  // then return it.
  bool IsUserCreated() override { return FindTracker() != nullptr; }

  bool HasValue(const CefString& key) override {
    return WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      // Has can run script, for instance a proxy's trap. If that throws there is no answer, and
      // false is returned.
      return object->Has(context, ToV8String(isolate, key)).FromMaybe(false);
    });
  }
  bool HasValue(int index) override {
    // Cast to unsigned, -1 would turn into 4294967295 and name another property, so negative
    // indices stop here.
    if (index < 0) return false;
    return WithObject([&](auto, v8::Local<v8::Context> context, auto object) {
      return object->Has(context, static_cast<uint32_t>(index)).FromMaybe(false);
    });
  }
  bool DeleteValue(const CefString& key) override {
    return WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      return object->Delete(context, ToV8String(isolate, key)).FromMaybe(false);
    });
  }
  bool DeleteValue(int index) override {
    if (index < 0) return false;
    return WithObject([&](auto, v8::Local<v8::Context> context, auto object) {
      return object->Delete(context, static_cast<uint32_t>(index)).FromMaybe(false);
    });
  }

  CefRefPtr<CefV8Value> GetValue(const CefString& key) override {
    CefRefPtr<CefV8Value> result;
    WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      v8::Local<v8::Value> value;
      // A missing property gives a value of kind undefined. Null is left for a getter that threw
      // and for a dead or non-object value.
      if (object->Get(context, ToV8String(isolate, key)).ToLocal(&value))
        result = WrapValue(isolate, context, value);
      return true;
    });
    return result;
  }
  CefRefPtr<CefV8Value> GetValue(int index) override {
    CefRefPtr<CefV8Value> result;
    if (index < 0) return result;
    WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      v8::Local<v8::Value> value;
      if (object->Get(context, static_cast<uint32_t>(index)).ToLocal(&value))
        result = WrapValue(isolate, context, value);
      return true;
    });
    return result;
  }

  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                CefV8PropertyAttribute attribute) override {
    if (!value) return false;
    return WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      v8::Local<v8::String> name = ToV8String(isolate, key);
      // A value that is a dead object arrives as undefined, since UnwrapValue does not fail.
      v8::Local<v8::Value> v8_value = UnwrapValue(isolate, value);
      // A plain Set acts like an assignment in script and may run setters. Attributes can only be
      // given by defining the property on the object itself, which bypasses setters.
      if (attribute == V8_PROPERTY_ATTRIBUTE_NONE)
        return object->Set(context, name, v8_value).FromMaybe(false);
      return object
          ->DefineOwnProperty(context, name, v8_value, static_cast<v8::PropertyAttribute>(attribute))
          .FromMaybe(false);
    });
  }
  bool SetValue(int index, CefRefPtr<CefV8Value> value) override {
    if (!value || index < 0) return false;
    return WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      return object->Set(context, static_cast<uint32_t>(index), UnwrapValue(isolate, value))
          .FromMaybe(false);
    });
  }

  // Appends to keys without clearing it, so entries the caller already had stay in front.
  bool GetKeys(std::vector<CefString>& keys) override {
    return WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      v8::Local<v8::Array> names;
      if (!object->GetOwnPropertyNames(context).ToLocal(&names)) return false;
      for (uint32_t i = 0; i < names->Length(); ++i) {
        v8::Local<v8::Value> name;
        if (names->Get(context, i).ToLocal(&name)) keys.push_back(FromV8String(isolate, name));
      }
      return true;
    });
  }

  bool SetUserData(CefRefPtr<CefBase> user_data) override {
    Tracker* tracker = FindTracker();
    // Only tracked objects can carry user data; a plain script object or a primitive gives false.
    if (!tracker) return false;
    tracker->user_data = user_data;
    return true;
  }
  CefRefPtr<CefBase> GetUserData() override {
    Tracker* tracker = FindTracker();
    return tracker ? tracker->user_data : nullptr;
  }
  int GetExternallyAllocatedMemory() override {
    Tracker* tracker = FindTracker();
    return tracker ? tracker->external_memory : 0;
  }
  int AdjustExternallyAllocatedMemory(int change_in_bytes) override {
    Tracker* tracker = FindTracker();
    if (!tracker) return 0;
    // The total can't drop below zero: with 100 bytes recorded, a change of -150 becomes -100 and
    // the result is 0.
    if (change_in_bytes < 0 && -change_in_bytes > tracker->external_memory)
      change_in_bytes = -tracker->external_memory;
    tracker->external_memory += change_in_bytes;
    // V8 gets the clamped change, so its count matches external_memory and Destroy can give back
    // exactly what is left.
    Isolate()->AdjustAmountOfExternalAllocatedMemory(change_in_bytes);
    return tracker->external_memory;
  }

  int GetArrayLength() override {
    int length = 0;
    WithObject([&](auto, auto, v8::Local<v8::Object> object) {
      // Anything but a live array leaves the length at 0.
      if (object->IsArray()) length = static_cast<int>(object.As<v8::Array>()->Length());
      return true;
    });
    return length;
  }
  CefString GetFunctionName() override {
    CefString name;
    WithObject([&](v8::Isolate* isolate, auto, v8::Local<v8::Object> object) {
      if (object->IsFunction()) name = FromV8String(isolate, object.As<v8::Function>()->GetName());
      return true;
    });
    return name;
  }
  CefRefPtr<CefV8Handler> GetFunctionHandler() override {
    // The handler is set on the tracker by CreateFunction, so a function defined in script gives
    // null.
    Tracker* tracker = FindTracker();
    return tracker ? tracker->handler : nullptr;
  }

  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object,
                                        const CefV8ValueList& arguments) override {
    return ExecuteFunctionWithContext(nullptr, object, arguments);
  }

  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                   CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) override {
    // Everything that can refuse the call is tested before Enter, so no early return skips the
    // Exit below.
    if (!IsLiveObject() || (context && !context->IsValid())) return nullptr;
    // WithObject runs in the current context, so entering is what makes the function run in the
    // given one.
    if (context) context->Enter();
    CefRefPtr<CefV8Value> result;
    {
      v8::Isolate* isolate = Isolate();
      v8::HandleScope scope(isolate);
      std::vector<v8::Local<v8::Value>> argv;
      argv.reserve(arguments.size());
      for (const CefRefPtr<CefV8Value>& argument : arguments)
        argv.push_back(UnwrapValue(isolate, argument));
      // The result is a counted wrapper and outlives the handle scope, which closes before the
      // context is left.
      result = Call(object, static_cast<int>(argv.size()), argv.data());
    }
    if (context) context->Exit();
    return result;
  }

  // ExecuteFunction's call once the arguments are V8 values (handles of the
  // caller's handle scope).
  CefRefPtr<CefV8Value> Call(CefRefPtr<CefV8Value> object, int argc, v8::Local<v8::Value> argv[]) {
    CefRefPtr<CefV8Value> result;
    WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> v8_context, auto function) {
      if (!function->IsFunction()) return false;
      if (object && !object->IsObject()) return false;
      v8::Local<v8::Value> receiver =
          object ? UnwrapValue(isolate, object) : v8_context->Global().As<v8::Value>();
      v8::Local<v8::Value> value;
      if (function.template As<v8::Function>()->Call(v8_context, receiver, argc, argv).ToLocal(&value))
        result = WrapValue(isolate, v8_context, value);
      return true;
    });
    return result;
  }

 private:
  // Runs body(isolate, context, object) for a live object inside a handle
  // scope and a verbose TryCatch: a script exception makes the call fail and
  // reaches the uncaught-exception handler.
  bool IsLiveObject() const { return kind_ == Kind::kObject && handle_ && handle_->IsValid(); }

  // Answers true only if body did and nothing was thrown. Bodies may therefore return true
  // unconditionally, as GetValue's does, and report through captured variables.
  template <class Body>
  bool WithObject(Body body) {
    if (!IsLiveObject()) return false;
    v8::Isolate* isolate = Isolate();
    v8::HandleScope scope(isolate);
    // A context already entered wins over the object's own, so results are wrapped for the context
    // the caller is working in. Outside script the object's own is used.
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    if (context.IsEmpty()) context = handle_->state->Get(isolate);
    v8::Context::Scope context_scope(context);
    v8::TryCatch try_catch(isolate);
    try_catch.SetVerbose(true);
    bool done = body(isolate, context, handle_->object.Get(isolate));
    return done && !try_catch.HasCaught();
  }

  // The pointer is borrowed. The tracker goes when the object is collected or its context is
  // released, so callers use it at once and don't store it.
  Tracker* FindTracker() {
    Tracker* tracker = nullptr;
    WithObject([&](v8::Isolate* isolate, v8::Local<v8::Context> context, auto object) {
      tracker = Tracker::Find(isolate, context, object);
      return true;
    });
    return tracker;
  }

  Kind kind_;
  bool bool_ = false;
  // One set of 32 bits seen as signed or unsigned; kind_ tells which way it was stored.
  union {
    int32_t i;
    uint32_t u;
  } number_{0};
  double double_ = 0;
  CefString string_;
  // Owned here but also linked into its context's set, hence the deletion through DeleteHandle on
  // the renderer thread.
  ObjectHandle* handle_ = nullptr;
  IMPLEMENT_REFCOUNTING(ValueImpl);
};

// Makes an object (or array, or function) in the current context with a
// tracker; null without a current context.
template <class Make>
CefRefPtr<CefV8Value> CreateTracked(Make make, CefRefPtr<CefV8Handler> handler,
                                    CefRefPtr<CefV8Accessor> accessor, const CefString& name) {
  RendererThread* renderer = RendererThread::Get();
  if (!renderer || !renderer->isolate()->InContext()) return nullptr;
  v8::Isolate* isolate = renderer->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  std::shared_ptr<ContextState> state = StateOf(context);
  if (!state || !state->valid) return nullptr;
  // Owned here until Attach, so a make that fails frees the tracker on return.
  auto tracker = std::make_unique<Tracker>();
  tracker->function_name = name;
  tracker->handler = handler;
  tracker->accessor = accessor;
  v8::Local<v8::Object> object;
  // make gets the tracker before it is attached, because a function needs its address as callback
  // data and an intercepted object stores its interceptor there.
  if (!make(isolate, context, tracker.get()).ToLocal(&object)) return nullptr;
  // From here the tracker belongs to the object's weak callback and the context's set, whichever
  // ends it first.
  tracker.release()->Attach(isolate, context, object, state.get());
  return WrapValue(isolate, context, object);
}

// Intercepted objects (buffers above all) are looked up on every call of
// their methods, so they keep their tracker in internal fields instead of
// the private property other tracked objects hold it in: a mark telling
// them from other objects with two fields (array buffers have them), then
// the tracker (null until one is attached). Reading the fields costs far
// less than a property look-up. Direct objects have three more: for an
// untracked view, the object whose user data it shows and its window
// (offset, length); undefined otherwise.
enum InterceptedField {
  kMarkField,
  kTrackerField,
  kInterceptedFieldCount,
  // Takes the value of the count, 2, so the view fields follow the tracker at 2, 3 and 4, and
  // kDirectFieldCount comes to 5.
  kViewOfField = kInterceptedFieldCount,
  kViewOffsetField,
  kViewLengthField,
  kDirectFieldCount
};
// Only its address matters, not its value. An int's alignment keeps the low bit clear, as V8
// requires of aligned pointers.
int g_intercepted_mark;

bool IsIntercepted(v8::Local<v8::Object> object) {
  // The count is tested before the mark is read, since reading a field the object lacks is an
  // error in V8.
  const int fields = object->InternalFieldCount();
  return (fields == kInterceptedFieldCount || fields == kDirectFieldCount) &&
         object->GetAlignedPointerFromInternalField(kMarkField) == &g_intercepted_mark;
}

// The tracker an intercepted object holds (null for an untracked view).
Tracker* OwnTracker(v8::Local<v8::Object> object) {
  return static_cast<Tracker*>(object->GetAlignedPointerFromInternalField(kTrackerField));
}

// Whether object is an untracked view; then the object it shows and its
// window.
bool UntrackedView(v8::Local<v8::Object> object, v8::Local<v8::Object>* of, size_t* offset, size_t* length) {
  if (object->InternalFieldCount() != kDirectFieldCount) return false;
  v8::Local<v8::Value> base = object->GetInternalField(kViewOfField);
  // Undefined on an object that is no view and on a view that TrackView has given a tracker. The
  // outputs are then left untouched.
  if (!base->IsObject()) return false;
  *of = base.As<v8::Object>();
  *offset = object->GetInternalField(kViewOffsetField).As<v8::Uint32>()->Value();
  *length = object->GetInternalField(kViewLengthField).As<v8::Uint32>()->Value();
  return true;
}

// The tracker whose user data an intercepted object shows, with the window
// it sees: its own (all of it), or for an untracked view the viewed
// object's. Null when there is none.
Tracker* ShownTracker(v8::Local<v8::Object> object, size_t* offset, size_t* length) {
  *offset = 0;
  *length = SIZE_MAX;
  // The window set above, 0 and SIZE_MAX, means the whole of the user data. It stands for any
  // object with its own tracker, including a tracked view, whose user data is already cut to its
  // window.
  if (!IsIntercepted(object)) return nullptr;
  if (Tracker* own = OwnTracker(object)) return own;
  v8::Local<v8::Object> of;
  // UntrackedView overwrites the window with the view's own. The viewed object's tracker can still
  // be null, once its context was released.
  if (!UntrackedView(object, &of, offset, length) || !IsIntercepted(of)) return nullptr;
  return OwnTracker(of);
}

// The tracker an indexed access reaches and its window, or null when the
// object shows none (also once its context is gone: a released context
// unhooks its trackers from their objects).
Tracker* InterceptedTrackerOf(const v8::PropertyCallbackInfo<v8::Value>& info, size_t* offset,
                              size_t* length) {
  return ShownTracker(info.Holder(), offset, length);
}

void ThrowIfSet(v8::Isolate* isolate, const CefString& exception) {
  if (!exception.empty()) isolate->ThrowException(v8::Exception::Error(ToV8String(isolate, exception)));
}

// Returning without setting a return value tells V8 the read was not intercepted, and the ordinary
// look-up follows. That is the outcome for objects without a tracker and for interceptors that
// decline.
void InterceptedGet(uint32_t index, const v8::PropertyCallbackInfo<v8::Value>& info) {
  size_t offset, length;
  Tracker* tracker = InterceptedTrackerOf(info, &offset, &length);
  if (!tracker) return;
  // The direct path works on V8 values and makes no wrappers; the interceptor path below wraps the
  // object on each access.
  if (tracker->direct) {
    v8::Local<v8::Value> result;
    if (tracker->direct->Get(info.GetIsolate(), tracker->user_data.get(), offset, length, index, &result))
      info.GetReturnValue().Set(result);
    return;
  }
  CefV8Interceptor* interceptor = tracker->interceptor.get();
  // The interceptor takes an int, so larger indices are left to the ordinary look-up.
  if (!interceptor || index > INT32_MAX) return;
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  if (!interceptor->Get(static_cast<int>(index), WrapValue(isolate, context, info.Holder()), retval,
                        exception))
    return;
  ThrowIfSet(isolate, exception);
  // An exception wins over a value. An interceptor that accepts but gives neither leaves the read
  // to V8.
  if (exception.empty() && retval) info.GetReturnValue().Set(UnwrapValue(isolate, retval));
}

void InterceptedSet(uint32_t index, v8::Local<v8::Value> value,
                    const v8::PropertyCallbackInfo<v8::Value>& info) {
  size_t offset, length;
  Tracker* tracker = InterceptedTrackerOf(info, &offset, &length);
  if (!tracker) return;
  if (tracker->direct) {
    // Setting the return value marks the assignment as taken.
    if (tracker->direct->Set(info.GetIsolate(), tracker->user_data.get(), offset, length, index, value))
      info.GetReturnValue().Set(value);
    return;
  }
  CefV8Interceptor* interceptor = tracker->interceptor.get();
  if (!interceptor || index > INT32_MAX) return;
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  CefString exception;
  // False means the interceptor declined, and V8 then stores the value as an ordinary element.
  if (!interceptor->Set(static_cast<int>(index), WrapValue(isolate, context, info.Holder()),
                        WrapValue(isolate, context, value), exception))
    return;
  ThrowIfSet(isolate, exception);
  // Setting the return value marks the assignment as taken.
  info.GetReturnValue().Set(value);
}

// Internalized, so that defining it finds the template's property by
// identity; looking it up in the engine's string table each time would cost
// a hash of the text.
v8::Local<v8::String> LengthKey(v8::Isolate* isolate, ContextState* state) {
  // Needs a state, unlike TrackerKey; both callers have tested theirs for null.
  if (!state->length_key.IsEmpty()) return state->length_key.Get(isolate);
  v8::Local<v8::String> key = v8::String::NewFromUtf8Literal(isolate, "length", v8::NewStringType::kInternalized);
  state->length_key.Reset(isolate, key);
  return key;
}

// One template per context and kind: objects made from one share their map,
// which keeps property access on them fast. direct objects have the fields
// of views and a read-only "length" (0 until the object's own value is
// defined).
v8::MaybeLocal<v8::Object> NewInterceptedObject(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                                bool direct = false) {
  ContextState* state = BorrowedStateOf(context);
  if (!state) return v8::MaybeLocal<v8::Object>();
  v8::Global<v8::ObjectTemplate>& slot = direct ? state->direct_template : state->interceptor_template;
  // Made on first use and kept in the state until Invalidate resets it.
  if (slot.IsEmpty()) {
    v8::Local<v8::ObjectTemplate> object_template = v8::ObjectTemplate::New(isolate);
    object_template->SetInternalFieldCount(direct ? kDirectFieldCount : kInterceptedFieldCount);
    // Only indexed access is intercepted; named properties behave as on any object.
    object_template->SetHandler(v8::IndexedPropertyHandlerConfiguration(InterceptedGet, InterceptedSet));
    if (direct) object_template->Set(LengthKey(isolate, state), v8::Integer::New(isolate, 0), v8::ReadOnly);
    slot.Reset(isolate, object_template);
  }
  v8::Local<v8::Object> object;
  if (!slot.Get(isolate)->NewInstance(context).ToLocal(&object)) return v8::MaybeLocal<v8::Object>();
  // Both fields are set before the object is handed out: once the mark is there, OwnTracker reads
  // the next field and must find a pointer or null.
  object->SetAlignedPointerInInternalField(kMarkField, &g_intercepted_mark);
  object->SetAlignedPointerInInternalField(kTrackerField, nullptr);
  return object;
}

// A direct object of context with its read-only "length".
v8::MaybeLocal<v8::Object> NewDirectObject(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                           uint32_t length) {
  ContextState* state = BorrowedStateOf(context);
  v8::Local<v8::Object> object;
  // Defines the property instead of assigning it, because the template's "length" is read-only and
  // an assignment would not change it.
  if (!state || !NewInterceptedObject(isolate, context, true).ToLocal(&object) ||
      !object->DefineOwnProperty(context, LengthKey(isolate, state), v8::Integer::NewFromUnsigned(isolate, length),
                                 v8::ReadOnly)
           .FromMaybe(false))
    return v8::MaybeLocal<v8::Object>();
  return object;
}

// Gives an untracked view the tracker Find answers for it: user data of its
// own (the viewed object's direct->View of the window), which from then on
// keeps what it shows alive.
Tracker* TrackView(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Object> view) {
  // For a view of 8 at offset 16, accesses so far went to the viewed object's user data with that
  // window. Afterwards they go to the view's own user data with offset 0 and no limit.
  v8::Local<v8::Object> of;
  size_t offset, length;
  if (!UntrackedView(view, &of, &offset, &length) || !IsIntercepted(of)) return nullptr;
  ContextState* state = BorrowedStateOf(context);
  Tracker* viewed = OwnTracker(of);
  // The window can only be cut out by direct->View, so the viewed object must still have a tracker
  // with direct access.
  if (!state || !state->valid || !viewed || !viewed->direct) return nullptr;
  auto* tracker = new Tracker();
  tracker->interceptor = viewed->interceptor;
  tracker->direct = viewed->direct;
  tracker->user_data = viewed->direct->View(viewed->user_data.get(), offset, length);
  tracker->Attach(isolate, context, view, state);
  // Comes last, since the reference was needed to find the viewed tracker. Clearing it makes
  // UntrackedView answer false and no longer keeps the viewed object alive through this field.
  view->SetInternalField(kViewOfField, v8::Undefined(isolate));
  return tracker;
}

}  // namespace

ObjectHandle::ObjectHandle(v8::Isolate* isolate, v8::Local<v8::Object> value,
                           std::shared_ptr<ContextState> owner)
    : object(isolate, value), state(std::move(owner)) {
  // owner was moved from, so the member is used. It must not be null. The set keeps a plain
  // pointer, which the destructor has to take out.
  state->handles.Add(this);
}

ObjectHandle::~ObjectHandle() {
  // Null after Invalidate, which has already unlinked the handle.
  if (state) state->handles.Remove(this);
}

// Takes over ownership of this tracker, which must have been allocated with new: it ends in
// Destroy, called either after the object is collected or by Invalidate.
void Tracker::Attach(v8::Isolate* isolate, v8::Local<v8::Context> context,
                     v8::Local<v8::Object> object, ContextState* owner) {
  Tracker* tracker = this;
  tracker->state = owner;
  tracker->weak.Reset(isolate, object);
  tracker->weak.SetWeak(
      tracker,
      [](const v8::WeakCallbackInfo<Tracker>& info) {
        Tracker* collected = info.GetParameter();
        // V8 demands that the first pass reset the handle and make no other use of the engine.
        // Destroy reports external memory, so it waits for the second pass.
        collected->weak.Reset();
        // Leave the context's set now: a context released before the second
        // pass runs must not delete this tracker (or touch its freed set) again.
        if (collected->state) {
          collected->state->trackers.Remove(collected);
          collected->state = nullptr;
        }
        info.SetSecondPassCallback([](const v8::WeakCallbackInfo<Tracker>& second) {
          second.GetParameter()->Destroy(second.GetIsolate());
        });
      },
      v8::WeakCallbackType::kParameter);
  owner->trackers.Add(tracker);
  // Has to match where Find looks: the internal field for intercepted objects, the private
  // property for others.
  if (IsIntercepted(object))
    object->SetAlignedPointerInInternalField(kTrackerField, tracker);
  else
    object->SetPrivate(context, TrackerKey(isolate, owner), v8::External::New(isolate, tracker)).Check();
}

Tracker* Tracker::Find(v8::Isolate* isolate, v8::Local<v8::Context> context,
                       v8::Local<v8::Object> object) {
  if (IsIntercepted(object)) {
    Tracker* own = OwnTracker(object);
    // An intercepted object without a tracker may be an untracked view, which gets one now. For
    // any other, TrackView returns null.
    return own ? own : TrackView(isolate, context, object);
  }
  v8::Local<v8::Value> value;
  // An object never tracked gives undefined here, not an error, so the type test is what tells the
  // two apart.
  if (!object->GetPrivate(context, TrackerKey(isolate, BorrowedStateOf(context))).ToLocal(&value) ||
      !value->IsExternal())
    return nullptr;
  return static_cast<Tracker*>(value.As<v8::External>()->Value());
}

void Tracker::Destroy(v8::Isolate* isolate) {
  // An object that outlives its tracker (its context was released) must not
  // lead to it again.
  if (!weak.IsEmpty()) {
    // Reached when the context is released while the object lives. After a collection the first
    // pass has already emptied weak, and there is no object to unhook.
    v8::HandleScope scope(isolate);
    v8::Local<v8::Object> object = weak.Get(isolate);
    if (IsIntercepted(object)) object->SetAlignedPointerInInternalField(kTrackerField, nullptr);
  }
  weak.Reset();
  // Gives back what is still recorded, or V8 would go on counting memory of an object that no
  // longer has it.
  if (external_memory != 0) isolate->AdjustAmountOfExternalAllocatedMemory(-external_memory);
  // Callers must not touch the tracker afterwards.
  delete this;
}

CefRefPtr<CefV8Value> WrapValue(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                v8::Local<v8::Value> value) {
  return ValueImpl::FromV8(isolate, context, value).get();
}

// Null and foreign implementations become undefined, so the result can be passed to V8 without a
// test for an empty handle.
v8::Local<v8::Value> UnwrapValue(v8::Isolate* isolate, CefRefPtr<CefV8Value> value) {
  auto* impl = dynamic_cast<ValueImpl*>(value.get());
  return impl ? impl->ToV8(isolate) : v8::Undefined(isolate).As<v8::Value>();
}

// Skips the argument wrappers and vector of ExecuteFunctionWithContext. The function runs in the
// current context, and argv must belong to a handle scope the caller holds open.
CefRefPtr<CefV8Value> ExecuteFunctionDirect(CefRefPtr<CefV8Value> function,
                                            CefRefPtr<CefV8Value> object, int argc,
                                            v8::Local<v8::Value> argv[]) {
  auto* impl = dynamic_cast<ValueImpl*>(function.get());
  return impl ? impl->Call(object, argc, argv) : nullptr;
}

v8::MaybeLocal<v8::Object> NewInterceptedObjectDirect(v8::Isolate* isolate,
                                                      v8::Local<v8::Context> context,
                                                      CefRefPtr<CefV8Interceptor> interceptor,
                                                      CefRefPtr<CefBase> user_data,
                                                      int external_memory, uint32_t length,
                                                      DirectIndexedAccess* direct) {
  ContextState* state = BorrowedStateOf(context);
  if (!state || !state->valid) return v8::MaybeLocal<v8::Object>();
  v8::Local<v8::Object> object;
  // The object is made before the tracker, so a failure here leaves nothing to free.
  if (!NewDirectObject(isolate, context, length).ToLocal(&object)) return v8::MaybeLocal<v8::Object>();
  auto* tracker = new Tracker();
  tracker->interceptor = interceptor;
  tracker->direct = direct;
  tracker->user_data = user_data;
  // Reported to V8 and recorded together, so Destroy takes back the same amount. Zero or less is
  // not counted.
  if (external_memory > 0) {
    tracker->external_memory = external_memory;
    isolate->AdjustAmountOfExternalAllocatedMemory(external_memory);
  }
  tracker->Attach(isolate, context, object, state);
  return object;
}

v8::MaybeLocal<v8::Object> NewInterceptedViewDirect(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                                    v8::Local<v8::Object> of, uint32_t offset,
                                                    uint32_t length) {
  ContextState* state = BorrowedStateOf(context);
  // Only direct objects have the view fields and an access object that understands windows, so a
  // plain intercepted object can't be viewed.
  if (!state || !state->valid || !IsIntercepted(of) || of->InternalFieldCount() != kDirectFieldCount)
    return v8::MaybeLocal<v8::Object>();
  // A view of an untracked view shows the object that one shows, so that
  // no chain of views forms.
  v8::Local<v8::Object> shown = of;
  size_t shown_offset = 0, shown_length;
  // An object with its own tracker is shown directly at offset 0. Otherwise its target is taken
  // over: a view at offset 4 of an untracked view at 16 shows the underlying object at 20.
  if (!OwnTracker(of) && !UntrackedView(of, &shown, &shown_offset, &shown_length))
    return v8::MaybeLocal<v8::Object>();
  Tracker* tracker = OwnTracker(shown);
  v8::Local<v8::Object> view;
  if (!tracker || !tracker->direct || !NewDirectObject(isolate, context, length).ToLocal(&view))
    return v8::MaybeLocal<v8::Object>();
  // The field is a strong reference: the viewed object, and with it the user data, lives as long
  // as the view, though the view has no tracker of its own.
  view->SetInternalField(kViewOfField, shown);
  view->SetInternalField(kViewOffsetField,
                         v8::Integer::NewFromUnsigned(isolate, static_cast<uint32_t>(shown_offset + offset)));
  view->SetInternalField(kViewLengthField, v8::Integer::NewFromUnsigned(isolate, length));
  return view;
}

// The user data is borrowed, not counted. For an object with its own tracker, length comes back as
// SIZE_MAX, meaning no limit. Untracked views are read as they are, without giving them a tracker.
bool DirectWindowOf(v8::Local<v8::Object> object, CefBase** user_data, size_t* offset, size_t* length) {
  Tracker* tracker = ShownTracker(object, offset, length);
  if (!tracker || !tracker->direct) return false;
  *user_data = tracker->user_data.get();
  return true;
}

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text) {
  // The length is passed explicitly, so embedded null characters survive. ToLocalChecked ends the
  // process if V8 refuses the string, as it does beyond its maximum length.
  return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(text.c_str()),
                                    v8::NewStringType::kNormal, static_cast<int>(text.length()))
      .ToLocalChecked();
}

CefString FromV8String(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  // Converts nothing: a number or an object gives an empty string, and no script's toString runs.
  if (value.IsEmpty() || !value->IsString()) return CefString();
  v8::Local<v8::String> string = value.As<v8::String>();
  // Sized to the exact length, so Write must not add a terminator; the string keeps its own.
  std::u16string text(string->Length(), u'\0');
  string->Write(isolate, reinterpret_cast<uint16_t*>(&text[0]), 0, string->Length(),
                v8::String::NO_NULL_TERMINATION);
  return CefString(std::move(text));
}

void CallTrackedHandler(const v8::FunctionCallbackInfo<v8::Value>& info) {
  // A released context has deleted its trackers; its functions do nothing.
  std::shared_ptr<ContextState> state = StateOf(info.GetIsolate()->GetCurrentContext());
  // Must come before info.Data() is followed: the function can outlive its tracker, and the
  // pointer in the External would then lead nowhere.
  if (!state || !state->valid) return;
  auto* tracker = static_cast<Tracker*>(info.Data().As<v8::External>()->Value());
  InvokeHandler(tracker->handler, tracker->function_name, info);
}

void InvokeHandler(CefV8Handler* handler, const CefString& name,
                   const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  std::shared_ptr<ContextState> state = StateOf(context);
  // Tested again here because extension functions arrive without passing through
  // CallTrackedHandler.
  if (!handler || !state || !state->valid) return;
  CefRefPtr<CefV8Value> object = WrapValue(isolate, context, info.This());
  CefV8ValueList arguments;
  arguments.reserve(info.Length());
  for (int i = 0; i < info.Length(); ++i) arguments.push_back(WrapValue(isolate, context, info[i]));
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  // False means the handler did not take the call; script then sees undefined, and retval and
  // exception are ignored.
  if (!handler->Execute(name, object, arguments, retval, exception)) return;
  // An exception wins over a return value set in the same call.
  if (!exception.empty()) {
    isolate->ThrowException(v8::Exception::Error(ToV8String(isolate, exception)));
  } else if (retval) {
    info.GetReturnValue().Set(UnwrapValue(isolate, retval));
  }
}

}  // namespace cef_impl

using cef_impl::ValueImpl;

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  // Values that are not objects need no current context, unlike those made through CreateTracked
  // below.
  return new ValueImpl(ValueImpl::Kind::kUndefined);
}
CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return new ValueImpl(ValueImpl::Kind::kNull); }
CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) { return ValueImpl::Bool(value).get(); }
CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) { return ValueImpl::Int(value).get(); }
CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32_t value) {
  return ValueImpl::UInt(value).get();
}
CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return ValueImpl::Double(value).get();
}
CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return ValueImpl::String(value).get();
}
CefRefPtr<CefV8Value> CefV8Value::CreateString(CefString&& value) {
  return ValueImpl::String(std::move(value)).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                               CefRefPtr<CefV8Interceptor> interceptor) {
  return cef_impl::CreateTracked(
      [&interceptor](v8::Isolate* isolate, v8::Local<v8::Context> context, cef_impl::Tracker* tracker) {
        // Without an interceptor a plain object is enough; its tracker goes into the private
        // property and still carries the accessor.
        if (!interceptor) return v8::MaybeLocal<v8::Object>(v8::Object::New(isolate));
        tracker->interceptor = interceptor;
        return cef_impl::NewInterceptedObject(isolate, context);
      },
      nullptr, accessor, CefString());
}

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  return cef_impl::CreateTracked(
      [length](v8::Isolate* isolate, v8::Local<v8::Context>, cef_impl::Tracker*) {
        // A negative length gives an empty array.
        return v8::MaybeLocal<v8::Object>(v8::Array::New(isolate, length < 0 ? 0 : length));
      },
      nullptr, nullptr, CefString());
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name,
                                                 CefRefPtr<CefV8Handler> handler) {
  // Refused here, so a function made this way has a handler to call.
  if (!handler) return nullptr;
  return cef_impl::CreateTracked(
      [&name](v8::Isolate* isolate, v8::Local<v8::Context> context, cef_impl::Tracker* tracker) {
        v8::Local<v8::Function> function;
        // The External holds the tracker's bare address, which CallTrackedHandler reads back. The
        // handler and name are put on the tracker before this runs.
        if (!v8::Function::New(context, cef_impl::CallTrackedHandler,
                               v8::External::New(isolate, tracker))
                 .ToLocal(&function))
          return v8::MaybeLocal<v8::Object>();
        // Sets the name script sees; the copy in the tracker is the one passed to the handler.
        function->SetName(cef_impl::ToV8String(isolate, name));
        return v8::MaybeLocal<v8::Object>(function);
      },
      handler, nullptr, name);
}
