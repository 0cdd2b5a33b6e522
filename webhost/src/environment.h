// The per-context state of the runtime: one Environment per page context
// that read cvjs. It holds the page's process object, the binding cache and
// module load list, the script helpers native code uses, the handles the
// page opened and the page's paths.
//
// Environments live in a process-wide map (one per context). Everything
// here is renderer-thread only, except the reference count: loop-thread
// work may hold an Environment while it runs, and a completion coming back
// to the renderer thread asks FindEnvironment whether its page still exists.
#pragma once

#include "cef/cef_v8.h"
#include "src/handle_wrap.h"

#include <cstdint>
#include <vector>

class Environment : public virtual CefBase {
 public:
  // Makes the Environment of context and puts it into the map; an earlier
  // one of the same context leaves the map (its handles are closed). The
  // script helpers are evaluated in context; one that fails stays null.
  static CefRefPtr<Environment> Create(CefRefPtr<CefV8Context> context);

  // Stores the paths and the process object and completes the process
  // object: argv and execArgv ([exec path, script path]), execPath, the
  // read-only moduleLoadList and binding._cache. context must be entered.
  void Start(const CefString& exec_path, const CefString& script_path, const CefString& page_url,
             CefRefPtr<CefV8Value> process_object);

  // Script values of the page; null before Start (process object) or when
  // the page context is gone (IsValid() false).
  CefRefPtr<CefV8Value> process_object() const { return process_object_; }
  // process.binding._cache: binding name -> exports.
  CefRefPtr<CefV8Value> binding_cache() const { return binding_cache_; }
  // process.moduleLoadList; append with AppendToModuleLoadList.
  CefRefPtr<CefV8Value> module_load_list() const { return module_load_list_; }
  void AppendToModuleLoadList(const CefString& entry);

  // Called with a constructor as this and its arguments, acts as `new`.
  CefRefPtr<CefV8Value> construct_helper() const { return construct_helper_; }
  // (message) -> new Error(message).
  CefRefPtr<CefV8Value> error_maker() const { return error_maker_; }
  // (message) -> throws new Error(message).
  CefRefPtr<CefV8Value> thrower() const { return thrower_; }

  // The constructor of stat results, set by the fs binding.
  CefRefPtr<CefV8Value> stats_constructor() const { return stats_constructor_; }
  void set_stats_constructor(CefRefPtr<CefV8Value> value) { stats_constructor_ = value; }
  // The buffer binding's flags array (made empty with the Environment).
  CefRefPtr<CefV8Value> flags_array() const { return flags_array_; }
  // The prototype the buffer binding gives new buffers (null until set).
  CefRefPtr<CefV8Value> buffer_prototype() const { return buffer_prototype_; }
  void set_buffer_prototype(CefRefPtr<CefV8Value> value) { buffer_prototype_ = value; }
  // Non-zero: the next buffer need not be zero-filled (then reset to 0).
  int32_t zero_fill_flag() const { return zero_fill_flag_; }
  void set_zero_fill_flag(int32_t value) { zero_fill_flag_ = value; }

  // Handles closed when the page context goes, in the order added.
  void AddHandle(CefRefPtr<HandleWrap> handle) { handles_.push_back(handle); }
  void RemoveHandle(CefRefPtr<HandleWrap> handle);

  const CefString& exec_path() const { return exec_path_; }
  const CefString& script_path() const { return script_path_; }
  const CefString& page_url() const { return page_url_; }

 private:
  friend void ReleaseEnvironment(CefRefPtr<CefV8Context> context);
  Environment() = default;
  std::vector<CefRefPtr<HandleWrap>> TakeHandles();

  CefRefPtr<CefV8Value> module_load_list_;
  CefRefPtr<CefV8Value> construct_helper_;
  CefRefPtr<CefV8Value> thrower_;
  CefRefPtr<CefV8Value> error_maker_;
  CefRefPtr<CefV8Value> stats_constructor_;
  CefRefPtr<CefV8Value> process_object_;
  CefRefPtr<CefV8Value> binding_cache_;
  std::vector<CefRefPtr<HandleWrap>> handles_;
  CefString exec_path_;
  CefString script_path_;
  CefString page_url_;
  CefRefPtr<CefV8Value> flags_array_;
  CefRefPtr<CefV8Value> buffer_prototype_;
  int32_t zero_fill_flag_ = 0;
  IMPLEMENT_REFCOUNTING(Environment);
};

// The Environment of context (any wrapper of the same script context), or
// null when the page has none or is gone.
CefRefPtr<Environment> FindEnvironment(CefRefPtr<CefV8Context> context);
// The Environment of the context script is running in, or null.
CefRefPtr<Environment> CurrentEnvironment();
// Closes the handles of context's Environment in order and drops it from the
// map; holders elsewhere keep it alive until they let go.
void ReleaseEnvironment(CefRefPtr<CefV8Context> context);
// How many Environments the map holds.
size_t EnvironmentCount();
