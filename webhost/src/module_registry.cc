/*
 * Keeps the binding records in three singly linked lists threaded through each record's own link
 * field, so registering allocates nothing and a record can be on one list at a time.
 * RegisterModule chooses the list from the record's flags and from whether the runtime has
 * started, and lookups then search one list by name. New records go in front, so of two records
 * with the same name the later one is found.
 */
#include "src/module_registry.h"

#include "src/runtime.h"

#include <cstring>

namespace {

ModuleRecord* g_builtin = nullptr;
ModuleRecord* g_linked = nullptr;
ModuleRecord* g_pending = nullptr;

// Returns the head pointer itself by reference, so that ClearModuleLists can empty a list through
// it.
ModuleRecord*& Head(ModuleList list) {
  switch (list) {
    case ModuleList::kBuiltin: return g_builtin;
    case ModuleList::kLinked: return g_linked;
    case ModuleList::kPending: break;
  }
  return g_pending;
}

bool IsListed(const ModuleRecord* record) {
  for (ModuleRecord* head : {g_builtin, g_linked, g_pending})
    for (ModuleRecord* listed = head; listed; listed = listed->link)
      if (listed == record) return true;
  return false;
}

void LinkInFront(ModuleRecord*& head, ModuleRecord* record) {
  record->link = head;
  head = record;
}

}  // namespace

#define HLV_DECLARE_REGISTER(modname) void hlv_register_##modname();
HLV_BUILTIN_MODULES(HLV_DECLARE_REGISTER)
#undef HLV_DECLARE_REGISTER

void RegisterModule(ModuleRecord* record) {
  // Linking a listed record again would close its list into a ring that
  // every later lookup walks forever.
  if (IsListed(record)) return;
  if (record->flags & kModuleBuiltin) {
    LinkInFront(g_builtin, record);
  } else if (RuntimeStarted()) {
    LinkInFront(g_pending, record);
  } else {
    // Replaces the whole flags word; other bits the record carried are dropped.
    record->flags = kModuleLinked;
    LinkInFront(g_linked, record);
  }
}

ModuleRecord* FindModule(ModuleList list, const CefString& name) {
  for (ModuleRecord* record = Head(list); record; record = record->link) {
    if (CefString(record->module_name) == name) return record;
  }
  return nullptr;
}

ModuleRecord* ModuleListHead(ModuleList list) { return Head(list); }

void ClearModuleLists() {
  for (ModuleList list : {ModuleList::kBuiltin, ModuleList::kLinked, ModuleList::kPending}) {
    ModuleRecord*& head = Head(list);
    while (head) {
      // The next record is read before link is cleared; afterwards the rest of the list could not
      // be reached.
      ModuleRecord* next = head->link;
      head->link = nullptr;
      head = next;
    }
  }
}

void RegisterBuiltinModules() {
#define HLV_CALL_REGISTER(modname) hlv_register_##modname();
  HLV_BUILTIN_MODULES(HLV_CALL_REGISTER)
#undef HLV_CALL_REGISTER
}
