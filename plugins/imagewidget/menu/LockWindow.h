#pragma once
// The lock button beside a locked widget: a small window at one of the
// widget's corners, just above it; a click on it unlocks the widget.
// UI thread only.
#include <cstdint>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Bitmap.h"
#include "plugins/imagewidget/module/ModuleObject.h"

namespace Helvar::UI {
class Window;
}

namespace ImageWidget {

class ImageWidget;

class LockWindow final : private ModuleObject, public Helvar::IMessageHandler {
 public:
  // A hidden lock window showing `image`, one reference for the caller;
  // null when out of memory.
  static LockWindow* Create(ImageWidget* owner, const Helvar::UI::Bitmap& image);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }

  // Places the window at a corner of `widget`, one level above it, shown.
  void ShowAt(Helvar::UI::Window& widget);
  // Takes the window down and consumes the caller's reference.
  void Destroy();
  // Borrowed; null when it could not be made.
  Helvar::UI::Window* GetWindow() const { return window_; }

  HLVRESULT HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) override;

 private:
  explicit LockWindow(ImageWidget* owner);
  ~LockWindow() override;
  void Build(const Helvar::UI::Bitmap& image);

  ImageWidget* owner_;  // one reference
  Helvar::UI::Window* window_;
};

}  // namespace ImageWidget
