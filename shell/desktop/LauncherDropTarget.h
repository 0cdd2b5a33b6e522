#pragma once
// Drags over the 3D launcher: the launcher window's one drop target hands
// each move to the drop target of the scene's window under the pointer (by
// picking), entering and leaving those windows as the pointer crosses them.
// Embedded in the launcher; not reference counted. UI thread only.
#include "helvar/IDropTarget.h"

namespace Helvar {

class IDataObject;

namespace UI {

class Launcher;
class Window;

class LauncherDropTarget final : public IDropTarget {
 public:
  explicit LauncherDropTarget(Launcher& launcher) : launcher_(launcher) {}
  ~LauncherDropTarget() override;
  LauncherDropTarget(const LauncherDropTarget&) = delete;
  LauncherDropTarget& operator=(const LauncherDropTarget&) = delete;

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT DragEnter(IDataObject* data, std::uint32_t keyState, Point point, std::uint32_t* effect) override;
  HLVRESULT DragOver(std::uint32_t keyState, Point point, std::uint32_t* effect) override;
  HLVRESULT DragLeave() override;
  HLVRESULT Drop(IDataObject* data, std::uint32_t keyState, Point point, std::uint32_t* effect) override;

  // A drag is over the launcher (its data held): the camera holds still.
  bool Dragging() const { return data_ != nullptr; }

 private:
  // The current target's DragLeave when it entered; released.
  void LeaveTarget();

  Launcher& launcher_;
  bool entered_ = false;
  Window* target_ = nullptr;    // one reference
  IDataObject* data_ = nullptr;  // one reference
};

}  // namespace UI
}  // namespace Helvar
