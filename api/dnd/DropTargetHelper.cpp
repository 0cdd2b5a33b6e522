/*
 * Keeps one reference-counted helper behind a file-level pointer, made on first request and given
 * up when the library's statics are destroyed.
 */
#include "dnd/DropTargetHelper.h"

namespace Helvar {

namespace {

DropTargetHelper* g_helper = nullptr;

// The library's unload gives the cached object's own reference back.
struct ReleaseAtUnload {
  ~ReleaseAtUnload() { DropTargetHelper::ReleaseInstance(); }
} g_release_at_unload;

}  // namespace

DropTargetHelper* DropTargetHelper::Get() {
  // The count starts at 1, which is the cache's own reference; callers add theirs.
  if (!g_helper) g_helper = new DropTargetHelper;
  return g_helper;
}

void DropTargetHelper::ReleaseInstance() {
  if (g_helper) g_helper->Release();
  g_helper = nullptr;
}

HLVRESULT DropTargetHelper::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, this}});
}

std::uint32_t DropTargetHelper::AddRef() { return static_cast<std::uint32_t>(refs_.fetch_add(1) + 1); }

std::uint32_t DropTargetHelper::Release() {
  // fetch_sub returns the old count: from 1, left is 0.
  const std::int32_t left = refs_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return static_cast<std::uint32_t>(left);
}

}  // namespace Helvar
