/*
 * Keeps two separate lists of counts per object id for a module, a register trace and a reference
 * trace. Both use the same list helpers, and their nodes come from TraceHeap(), which may be null.
 * The reference methods hold the lock for the whole walk, while the register methods take none, so
 * calls to those must not overlap on one context. TraceObject starts from a MODULE record and
 * feeds the reference trace.
 */
#include "helvar/ModuleContext.h"

#include <new>
#include <thread>

#include "TraceHeap.h"
#include "helvar/Log.h"

namespace Helvar {

// Spins with a yield while another thread holds the flag.
class ModuleContext::Lock {
 public:
  // Acquire here pairs with the release in the destructor, so the next holder sees the list as the
  // previous one left it.
  explicit Lock(std::atomic_flag& flag) : flag_(flag) {
    while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~Lock() { flag_.clear(std::memory_order_release); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  std::atomic_flag& flag_;
};

namespace {

using Node = ModuleContext::TRACE_NODE;

// Adds delta to id's node; a node whose count reaches zero is freed, and an
// id without a node gets one at the head (also for a negative delta).
void AddToTrace(Node*& root, const UID& id, std::int32_t delta) {
  Heap* heap = TraceHeap();
  Node* previous = nullptr;
  for (Node* node = root; node; previous = node, node = node->next) {
    if (node->id != id) continue;
    node->count += delta;
    // Without a heap the node stays linked at zero. A later delta still finds it and can free it
    // once the heap is back and the count returns to zero.
    if (node->count == 0 && heap) {
      (previous ? previous->next : root) = node->next;
      heap->Free(node);
    }
    return;
  }
  if (!heap) return;
  void* block = heap->Allocate(sizeof(Node));
  if (!block) {
    // When called from Reference, lock_ is still held here and is not recursive, so writing this
    // line must not lead back into the same context's reference trace.
    Log::INSTANCE.Message(LOG::ERROR, Log::TAG_CORE, L"Cannot create trace node, out of memory.");
    return;
  }
  root = new (block) Node{id, delta, root};
}

void FreeTrace(Node*& root, Heap& heap) {
  while (Node* node = root) {
    // The root moves on before the free, because next lives in the block being freed.
    root = node->next;
    heap.Free(node);
  }
}

void CountTrace(const Node* root, std::int32_t& total, std::int32_t& distinct) {
  total = 0;
  distinct = 0;
  for (const Node* node = root; node; node = node->next) {
    // Counts of 2 and -1 give a total of 2 and one distinct id.
    if (node->count <= 0) continue;
    total += node->count;
    ++distinct;
  }
}

void AppendTrace(const Node* root, wxVector<ObjectRefInfo>& rows) {
  for (const Node* node = root; node; node = node->next) rows.push_back(ObjectRefInfo{node->id, node->count});
}

}  // namespace

ModuleContext::~ModuleContext() {
  Heap* heap = TraceHeap();
  if (!heap) return;
  Lock lock(lock_);
  FreeTrace(registerRoot_, *heap);
  FreeTrace(referenceRoot_, *heap);
}

void ModuleContext::Register(const UID& id, std::int32_t delta) { AddToTrace(registerRoot_, id, delta); }

void ModuleContext::RegisterCount(std::int32_t& total, std::int32_t& distinct) const {
  CountTrace(registerRoot_, total, distinct);
}

void ModuleContext::RegisterStatistics(wxVector<ObjectRefInfo>& rows) const { AppendTrace(registerRoot_, rows); }

void ModuleContext::Reference(const UID& id, std::int32_t delta) {
  Lock lock(lock_);
  AddToTrace(referenceRoot_, id, delta);
}

void ModuleContext::ReferenceCount(std::int32_t& total, std::int32_t& distinct) const {
  Lock lock(lock_);
  CountTrace(referenceRoot_, total, distinct);
}

std::int32_t ModuleContext::ReferenceCount(const UID& id) const {
  Lock lock(lock_);
  for (const Node* node = referenceRoot_; node; node = node->next)
    if (node->id == id) return node->count;
  return 0;
}

void ModuleContext::ReferenceStatistics(wxVector<ObjectRefInfo>& rows) const {
  Lock lock(lock_);
  AppendTrace(referenceRoot_, rows);
}

void ModuleContext::TraceObject(MODULE* module, const UID& id, std::int32_t delta) {
  if (!module || !module->context) {
    Log::INSTANCE.Message(LOG::WARNING, Log::TAG_CORE, L"Null pointer to reference module, object not traced.");
    return;
  }
  module->context->Reference(id, delta);
}

}  // namespace Helvar
