#pragma once
// A widget's menu: a column of five picture buttons (Search, Add, Pin, Lock,
// Remove) that drop in one after another beside the widget and fade out
// again after a choice or when the menu loses the focus. The buttons send
// their command (273, ids 1 to 5) to the menu's view, where the widget
// listens. UI thread only.
#include <cstdint>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"
#include "plugins/imagewidget/module/ModuleObject.h"

namespace Helvar::UI {
class View;
class Window;
}  // namespace Helvar::UI

namespace ImageWidget {

class ImageWidgetPlugin;

// The buttons' command ids.
namespace MENU_COMMAND {
enum ID : std::int32_t { SEARCH = 1, ADD = 2, PIN = 3, LOCK = 4, REMOVE = 5 };
}

class WidgetMenu final : private ModuleObject,
                         public Helvar::IMessageHandler,
                         public Helvar::UI::IAnimateListener {
 public:
  // A hidden menu with one reference for the caller; null when out of
  // memory.
  static WidgetMenu* Create(ImageWidgetPlugin* plugin);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }

  // Drops the buttons in and fades the menu in at `position`, focused.
  void ShowMenu(const Helvar::UI::Point& position);
  void HideMenu();
  // Takes the menu down and consumes the caller's reference.
  void Destroy();

  // Borrowed; null when they could not be made.
  Helvar::UI::Window* GetWindow() const { return window_; }
  Helvar::UI::View* GetView() const { return view_; }
  bool IsShowing() const { return shown_; }

  HLVRESULT HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) override;
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

 private:
  explicit WidgetMenu(ImageWidgetPlugin* plugin);
  ~WidgetMenu() override;
  void Build();

  ImageWidgetPlugin* plugin_;  // one reference
  Helvar::UI::Window* window_;
  Helvar::UI::View* view_;
  Helvar::UI::Animator* animator_;
  bool shown_;
};

}  // namespace ImageWidget
