/*
 * Keeps one Environment per script context in a process-wide map and closes a page's handles when
 * its entry goes. Create makes the object, enters it in the map and evaluates the script helpers;
 * Start then fills in the process object, and ReleaseEnvironment closes the handles and erases the
 * entry. Lookups go through FindEntry, which compares contexts with IsSame instead of using the
 * map's own order. Nothing here takes a lock.
 */
#include "src/environment.h"

#include <algorithm>
#include <map>

namespace {

// Orders keys for storage only. std::less gives a total order even for unrelated pointers, which a
// bare < does not promise.
struct ByAddress {
  bool operator()(const CefRefPtr<CefV8Context>& a, const CefRefPtr<CefV8Context>& b) const {
    return std::less<CefV8Context*>()(a.get(), b.get());
  }
};

// Each key holds a reference to its wrapper, so that wrapper's address cannot be reused while the
// entry exists.
typedef std::map<CefRefPtr<CefV8Context>, CefRefPtr<Environment>, ByAddress> EnvironmentMap;

// Never destroyed: entries left at exit must not touch a disposed engine.
EnvironmentMap& Map() {
  static EnvironmentMap* map = new EnvironmentMap;
  return *map;
}

// Scans linearly because two wrappers at different addresses can stand for the same context, which
// map.find would miss. A null context gives end().
EnvironmentMap::iterator FindEntry(CefRefPtr<CefV8Context> context) {
  EnvironmentMap& map = Map();
  if (!context) return map.end();
  return std::find_if(map.begin(), map.end(),
                      [&context](const EnvironmentMap::value_type& entry) {
                        return entry.first->IsSame(context);
                      });
}

CefRefPtr<CefV8Value> EvalHelper(CefRefPtr<CefV8Context> context, const char* code) {
  CefRefPtr<CefV8Value> helper;
  CefRefPtr<CefV8Exception> exception;
  if (!context->Eval(code, helper, exception)) return nullptr;
  return helper;
}

// The outer parentheses make Eval yield the function itself. As with new, an object returned by
// the constructor replaces obj, while a result such as 5 or null leaves obj as the answer.
constexpr char kConstructHelper[] =
    "(function() {\n"
    "    var obj = Object.create(this.prototype);\n"
    "    var res = this.apply(obj, arguments);\n"
    "    return (typeof res === 'object' && res) || obj;\n"
    "});";
constexpr char kThrower[] = "(function(str) {\n    throw new Error(str);\n});";
constexpr char kErrorMaker[] = "(function(str) {\n    return new Error(str);\n});";

}  // namespace

CefRefPtr<Environment> Environment::Create(CefRefPtr<CefV8Context> context) {
  // A null context or a failed Enter returns before the map is touched, so an earlier entry
  // survives.
  if (!context || !context->Enter()) return nullptr;
  CefRefPtr<Environment> environment = new Environment;
  environment->module_load_list_ = CefV8Value::CreateArray(0);
  environment->flags_array_ = CefV8Value::CreateArray(0);
  environment->binding_cache_ = CefV8Value::CreateObject(nullptr);
  // An earlier Environment of this context leaves as it would on release.
  ReleaseEnvironment(context);
  // Must follow the release above: in the other order ReleaseEnvironment would find and erase the
  // new entry.
  Map()[context] = environment;
  environment->construct_helper_ = EvalHelper(context, kConstructHelper);
  environment->error_maker_ = EvalHelper(context, kErrorMaker);
  environment->thrower_ = EvalHelper(context, kThrower);
  context->Exit();
  return environment;
}

void Environment::Start(const CefString& exec_path, const CefString& script_path,
                        const CefString& page_url, CefRefPtr<CefV8Value> process_object) {
  exec_path_ = exec_path;
  script_path_ = script_path;
  page_url_ = page_url;
  process_object_ = process_object;

  // Each name gets an array of its own, so script changing argv leaves execArgv as it was.
  for (const char* name : {"argv", "execArgv"}) {
    CefRefPtr<CefV8Value> argv = CefV8Value::CreateArray(2);
    argv->SetValue(0, CefV8Value::CreateString(exec_path));
    argv->SetValue(1, CefV8Value::CreateString(script_path));
    process_object->SetValue(name, argv, V8_PROPERTY_ATTRIBUTE_NONE);
  }
  process_object->SetValue("execPath", CefV8Value::CreateString(exec_path),
                           V8_PROPERTY_ATTRIBUTE_NONE);
  // Script sees the very array that AppendToModuleLoadList extends, so later entries show up.
  // Read-only guards the property, not the array's elements.
  process_object->SetValue("moduleLoadList", module_load_list_, V8_PROPERTY_ATTRIBUTE_READONLY);
  CefRefPtr<CefV8Value> binding = process_object->GetValue("binding");
  if (binding && binding->IsObject())
    binding->SetValue("_cache", binding_cache_, V8_PROPERTY_ATTRIBUTE_NONE);
}

void Environment::AppendToModuleLoadList(const CefString& entry) {
  // Writing at the index equal to the current length appends: with 3 entries the new one lands at
  // index 3.
  module_load_list_->SetValue(module_load_list_->GetArrayLength(), CefV8Value::CreateString(entry));
}

void Environment::RemoveHandle(CefRefPtr<HandleWrap> handle) {
  // Matches by object identity. A handle that is not in the list, for instance after TakeHandles,
  // is ignored.
  auto found = std::find_if(handles_.begin(), handles_.end(),
                            [&handle](const CefRefPtr<HandleWrap>& held) { return held.get() == handle.get(); });
  if (found != handles_.end()) handles_.erase(found);
}

std::vector<CefRefPtr<HandleWrap>> Environment::TakeHandles() {
  std::vector<CefRefPtr<HandleWrap>> taken;
  // The swap leaves handles_ empty, so a RemoveHandle call made while the taken handles are
  // closing cannot disturb the caller's loop.
  taken.swap(handles_);
  return taken;
}

CefRefPtr<Environment> FindEnvironment(CefRefPtr<CefV8Context> context) {
  EnvironmentMap::iterator found = FindEntry(context);
  return found == Map().end() ? nullptr : found->second;
}

CefRefPtr<Environment> CurrentEnvironment() {
  return FindEnvironment(CefV8Context::GetCurrentContext());
}

void ReleaseEnvironment(CefRefPtr<CefV8Context> context) {
  EnvironmentMap::iterator found = FindEntry(context);
  if (found == Map().end()) return;
  // This reference keeps the Environment alive through the loop even if a Close erases its entry.
  CefRefPtr<Environment> environment = found->second;
  std::vector<CefRefPtr<HandleWrap>> handles = environment->TakeHandles();
  for (const CefRefPtr<HandleWrap>& handle : handles) handle->Close(context);
  // A handle's Close may have changed the map; look the entry up again.
  found = FindEntry(context);
  if (found != Map().end()) Map().erase(found);
}

size_t EnvironmentCount() { return Map().size(); }
