/*
 * Builds a new process object on each call: first the values that describe the runtime, then the
 * native functions from a name table, and last env. Functions the runtime lacks are still present
 * and share one body that throws, so a script that merely looks them up does not fail. The object
 * is returned to the caller and not attached to the context here.
 */
#include "src/process_object.h"

#include "src/process_methods.h"

#include <uv.h>

namespace {

#if defined(__x86_64__)
// Chosen when compiling, from the target architecture; a target other than these two stops the
// build.
constexpr char kArch[] = "x64";
#elif defined(__aarch64__)
constexpr char kArch[] = "arm64";
#else
#error "unsupported architecture"
#endif

// The engine release this runtime presents itself as.
constexpr char kLibcefVersion[] = "3.2454.1344";
constexpr char kChromiumVersion[] = "45.0.2454.101";

// process.env: an object with an accessor that answers nothing, so it
// behaves as an empty object.
class EnvAccessor : public CefV8Accessor {
 public:
  // False tells CEF that the access was not handled; the value and the exception are left
  // untouched.
  bool Get(const CefString&, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>&,
           CefString&) override {
    return false;
  }
  bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>,
           CefString&) override {
    return false;
  }
  // The one instance is a function's static variable, so releasing its last reference must not
  // delete it.
  IMPLEMENT_STATIC_REFCOUNTING();
};

void SetReadOnly(CefRefPtr<CefV8Value> owner, const char* name, CefRefPtr<CefV8Value> value) {
  owner->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_READONLY);
}

// The entries are read-only one by one, while the versions property that holds them is set without
// that attribute and can be replaced.
CefRefPtr<CefV8Value> MakeVersions() {
  CefRefPtr<CefV8Value> versions = CefV8Value::CreateObject(nullptr);
  const char* const entries[][2] = {
      {"cv.js", "0.1.0.0"},     {"cef", "3.2454.1344.g2782fb8"},
      {"libcef", kLibcefVersion}, {"chromium", kChromiumVersion},
      {"node", "4.3.2"},        {"uv", "1.9.1"},
      {"modules", "46"},
  };
  for (const auto& entry : entries) SetReadOnly(versions, entry[0], CefV8Value::CreateString(entry[1]));
  return versions;
}

struct NamedMethod {
  const char* name;
  // A reference, so what Binding returns must last at least until the loop in SetupProcessObject
  // has passed it to SetMethod.
  BindingMethod& method;
};

}  // namespace

CefRefPtr<CefV8Value> SetupProcessObject(CefRefPtr<Environment>, CefRefPtr<CefV8Context>) {
  // Shared by the env objects of all pages; it holds no data of its own, so nothing passes between
  // them.
  static EnvAccessor env_accessor;
  CefRefPtr<CefV8Value> process = CefV8Value::CreateObject(nullptr);
  SetReadOnly(process, "version", CefV8Value::CreateString("v4.3.2"));
  SetReadOnly(process, "arch", CefV8Value::CreateString(kArch));
  SetReadOnly(process, "platform", CefV8Value::CreateString("linux"));
  SetReadOnly(process, "pid", CefV8Value::CreateInt(static_cast<int32_t>(uv_os_getpid())));
  // Writable, unlike the values around it, so script can put its own object here.
  process->SetValue("_events", CefV8Value::CreateObject(nullptr), V8_PROPERTY_ATTRIBUTE_NONE);
  process->SetValue("versions", MakeVersions(), V8_PROPERTY_ATTRIBUTE_NONE);
  SetReadOnly(process, "features", CefV8Value::CreateObject(nullptr));

  const NamedMethod methods[] = {
      {"binding", Binding<ProcessBinding>()},
      {"_linkedBinding", Binding<ProcessLinkedBinding>()},
      {"_startProfilerIdleNotifier", Binding<ProcessNotImplemented>()},
      {"_stopProfilerIdleNotifier", Binding<ProcessNotImplemented>()},
      {"_getActiveRequests", Binding<ProcessNotImplemented>()},
      {"_getActiveHandles", Binding<ProcessNotImplemented>()},
      {"chdir", Binding<ProcessChdir>()},
      {"cwd", Binding<ProcessCwd>()},
      {"umask", Binding<ProcessUmask>()},
      {"_kill", Binding<ProcessKill>()},
      {"hrtime", Binding<ProcessHrtime>()},
      {"dlopen", Binding<ProcessNotImplemented>()},
      {"uptime", Binding<ProcessUptime>()},
      {"memoryUsage", Binding<ProcessMemoryUsage>()},
      {"_setupPromises", Binding<ProcessNotImplemented>()},
      {"_setupDomainUse", Binding<ProcessNotImplemented>()},
  };
  // To add a function, add a row to the table; the name in the row is the property script sees.
  for (const NamedMethod& entry : methods) SetMethod(process, entry.name, entry.method);

  process->SetValue("env", CefV8Value::CreateObject(&env_accessor), V8_PROPERTY_ATTRIBUTE_NONE);
  return process;
}
