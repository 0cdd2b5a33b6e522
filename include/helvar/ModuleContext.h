#pragma once
// The trace context of one module (the core or a loaded plug-in): its
// folders and two per-object-id counts, the registrations the module made
// with the object manager and the live objects it asked for.
#include <atomic>
#include <cstdint>

#include <wx/vector.h>

#include "helvar/Uid.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

namespace Helvar {

// One row of trace statistics.
struct ObjectRefInfo {
  UID id;
  std::int32_t count;
};

class HELVAR_EXPORT ModuleContext {
 public:
  // One node of a trace list; allocated from the utilities heap.
  struct TRACE_NODE {
    UID id;
    std::int32_t count;
    TRACE_NODE* next;
  };

  // Both strings are borrowed: whoever builds the context keeps them alive
  // for as long as the context lives. The core's context has neither.
  constexpr ModuleContext(const wchar_t* path, const wchar_t* config) : path_(path), config_(config) {}
  // Frees every node of both lists while the utilities heap exists.
  ~ModuleContext();

  // Copies would share the lists and free their nodes twice.
  ModuleContext(const ModuleContext&) = delete;
  ModuleContext& operator=(const ModuleContext&) = delete;

  const wchar_t* GetPath() const { return path_; }
  const wchar_t* GetConfig() const { return config_; }

  // Register trace: changed by the object manager on the UI thread only, so
  // it is neither locked nor read under the lock.
  void Register(const UID& id, std::int32_t delta);
  void RegisterCount(std::int32_t& total, std::int32_t& distinct) const;
  // Appends one row per node, whatever its count, without clearing `rows`.
  void RegisterStatistics(wxVector<ObjectRefInfo>& rows) const;

  // Reference trace: objects are released on any thread, so every access
  // takes the context's lock.
  void Reference(const UID& id, std::int32_t delta);
  void ReferenceCount(std::int32_t& total, std::int32_t& distinct) const;
  std::int32_t ReferenceCount(const UID& id) const;
  void ReferenceStatistics(wxVector<ObjectRefInfo>& rows) const;

  // What every object wrapper calls when an object is created (+1) or
  // destroyed (-1): the reference trace of module's context. A null module
  // or context is logged as a warning and nothing is traced.
  static void TraceObject(MODULE* module, const UID& id, std::int32_t delta);

 private:
  class Lock;

  const wchar_t* path_;
  const wchar_t* config_;
  TRACE_NODE* registerRoot_ = nullptr;
  TRACE_NODE* referenceRoot_ = nullptr;
  // Guards the reference trace; not re-entrant.
  mutable std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
};

}  // namespace Helvar
