#pragma once
// The process-wide drag-image object of drop targets. GTK draws the drag
// icon, so every step is accepted and nothing is drawn.
#include <atomic>

#include "helvar/api/DragDrop.h"

namespace Helvar {

class DropTargetHelper final : public IDropTargetHelper {
 public:
  // The one instance, made on first use; released when the library unloads.
  static DropTargetHelper* Get();
  static void ReleaseInstance();

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  HLVRESULT DragEnter(void*, IDataObject*, UI::Point*, std::uint32_t) override { return S_OK; }
  HLVRESULT DragLeave() override { return S_OK; }
  HLVRESULT DragOver(UI::Point*, std::uint32_t) override { return S_OK; }
  HLVRESULT Drop(IDataObject*, UI::Point*, std::uint32_t) override { return S_OK; }
  HLVRESULT Show(bool) override { return S_OK; }

 private:
  DropTargetHelper() = default;
  ~DropTargetHelper() override = default;
  std::atomic<std::int32_t> refs_{1};
};

}  // namespace Helvar
