// Script values and contexts of the browser-engine layer, over V8. Every
// function here runs on the renderer thread only (CefV8Value and
// CefV8Context objects may be released on any thread: their V8 handles are
// then deleted on the renderer thread).
//
// Value semantics the bindings rely on:
// - A number's kind is fixed when it is wrapped: INT when it is an Int32,
//   else UINT when it is a Uint32, else DOUBLE. IsInt() and IsUInt() are both
//   true for INT and UINT and read one shared 32-bit field (-1 passes IsUInt
//   and reads 4294967295); IsDouble() is true for all three.
// - Objects, arrays and functions made by CreateObject/CreateArray/
//   CreateFunction carry user data (and the handler or accessor); objects
//   made by script have none. User data is released when the script object
//   is collected or its context is released.
// - ExecuteFunction and GetValue run under a verbose TryCatch: a script
//   exception is swallowed, the call answers null and the render-process
//   handler's OnUncaughtException sees the exception.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_frame.h"
#include "cef/cef_string.h"

#include <vector>

class CefV8Exception;
class CefV8Handler;
class CefV8Interceptor;
class CefV8Value;

typedef std::vector<CefRefPtr<CefV8Value>> CefV8ValueList;

enum cef_v8_propertyattribute_t {
  V8_PROPERTY_ATTRIBUTE_NONE = 0,
  V8_PROPERTY_ATTRIBUTE_READONLY = 1 << 0,
  V8_PROPERTY_ATTRIBUTE_DONTENUM = 1 << 1,
  V8_PROPERTY_ATTRIBUTE_DONTDELETE = 1 << 2,
};
typedef cef_v8_propertyattribute_t CefV8PropertyAttribute;

// A script context (one per page frame).
class CefV8Context : public virtual CefBase {
 public:
  // The context script is running in now (the innermost entered one), or null.
  static CefRefPtr<CefV8Context> GetCurrentContext();
  // The context of the outermost script on the stack, or null.
  static CefRefPtr<CefV8Context> GetEnteredContext();
  static bool InContext();

  // False once the page host has released the context.
  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  // Enter/Exit nest; every Enter needs its Exit on the same thread.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
  // True when both stand for the same script context.
  virtual bool IsSame(CefRefPtr<CefV8Context> that) = 0;
  // Runs code as the global, indirect eval. On success retval is the result;
  // on a script exception answers false and sets exception.
  virtual bool Eval(const CefString& code, CefRefPtr<CefV8Value>& retval,
                    CefRefPtr<CefV8Exception>& exception) = 0;
};

// A native function callable from script.
class CefV8Handler : public virtual CefBase {
 public:
  // Set retval for a result or exception for an Error thrown in the caller;
  // answer true when handled.
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                       CefString& exception) = 0;
};

// Accessor handed to CreateObject. The layer keeps it with the object and
// never calls it: the object behaves as an ordinary empty object.
class CefV8Accessor : public virtual CefBase {
 public:
  virtual bool Get(const CefString& name, const CefRefPtr<CefV8Value> object,
                   CefRefPtr<CefV8Value>& retval, CefString& exception) = 0;
  virtual bool Set(const CefString& name, const CefRefPtr<CefV8Value> object,
                   const CefRefPtr<CefV8Value> value, CefString& exception) = 0;
};

// Indexed property access of an object made with one (CreateObject's second
// argument). Get intercepts a read by answering true with retval set; a read
// it leaves alone goes to the object's ordinary properties. Set answers true
// to take an assignment, which then stores nothing on the object. There is
// no enumerator: intercepted indices are not among the object's own keys.
// Indices above the signed 32-bit range are never intercepted.
class CefV8Interceptor : public virtual CefBase {
 public:
  virtual bool Get(int index, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  virtual bool Set(int index, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
};

// A script exception as the engine reported it.
class CefV8Exception : public virtual CefBase {
 public:
  // The message as shown to the user, e.g. "Uncaught Error: boom".
  virtual CefString GetMessage() = 0;
  virtual CefString GetSourceLine() = 0;
  virtual CefString GetScriptResourceName() = 0;
  virtual int GetLineNumber() = 0;
  virtual int GetStartPosition() = 0;
  virtual int GetEndPosition() = 0;
  virtual int GetStartColumn() = 0;
  virtual int GetEndColumn() = 0;
};

// The script stack at an uncaught exception.
class CefV8StackTrace : public virtual CefBase {
 public:
  virtual int GetFrameCount() = 0;
};

class CefV8Value : public virtual CefBase {
 public:
  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32_t value);
  static CefRefPtr<CefV8Value> CreateUInt(uint32_t value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  // Takes the text over instead of copying it (megabyte results of native
  // code are common).
  static CefRefPtr<CefV8Value> CreateString(CefString&& value);
  // The next three need a current context; they answer null without one.
  static CefRefPtr<CefV8Value> CreateObject(CefRefPtr<CefV8Accessor> accessor,
                                            CefRefPtr<CefV8Interceptor> interceptor = nullptr);
  static CefRefPtr<CefV8Value> CreateArray(int length);
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name,
                                              CefRefPtr<CefV8Handler> handler);

  // False for an object whose context has been released.
  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  virtual bool IsInt() = 0;
  virtual bool IsUInt() = 0;
  virtual bool IsDouble() = 0;
  virtual bool IsString() = 0;
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsFunction() = 0;
  virtual bool IsSame(CefRefPtr<CefV8Value> that) = 0;

  virtual bool GetBoolValue() = 0;
  virtual int32_t GetIntValue() = 0;
  virtual uint32_t GetUIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefString GetStringValue() = 0;

  // Object members. They use the current context, or the object's own one
  // when none is entered.
  virtual bool IsUserCreated() = 0;
  virtual bool HasValue(const CefString& key) = 0;
  virtual bool HasValue(int index) = 0;
  virtual bool DeleteValue(const CefString& key) = 0;
  virtual bool DeleteValue(int index) = 0;
  // Null when the property read throws.
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(int index) = 0;
  // NONE is an ordinary assignment; any other attribute defines the property
  // with those attributes.
  virtual bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value,
                        CefV8PropertyAttribute attribute) = 0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) = 0;
  virtual bool GetKeys(std::vector<CefString>& keys) = 0;
  // Only objects made through this layer hold user data.
  virtual bool SetUserData(CefRefPtr<CefBase> user_data) = 0;
  virtual CefRefPtr<CefBase> GetUserData() = 0;
  virtual int GetExternallyAllocatedMemory() = 0;
  // Tells the collector how much native memory the object keeps alive;
  // answers the new total.
  virtual int AdjustExternallyAllocatedMemory(int change_in_bytes) = 0;
  virtual int GetArrayLength() = 0;
  virtual CefString GetFunctionName() = 0;
  virtual CefRefPtr<CefV8Handler> GetFunctionHandler() = 0;
  // Calls the function with object as this (null: the global). Null when it
  // throws (the exception goes to the uncaught-exception handler).
  virtual CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object,
                                                const CefV8ValueList& arguments) = 0;
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                           CefRefPtr<CefV8Value> object,
                                                           const CefV8ValueList& arguments) = 0;
};

// Registers a script extension that every context made afterwards gets.
// Functions the code declares "native function name();" call handler. Must
// be called before the first context is made; answers false otherwise.
bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler);
