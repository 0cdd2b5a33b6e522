// The desktop shell as the program runs it: the launcher with every part
// the other shell folders make.
#include "helvar/DesktopShell.h"
#include "helvar/ui/NotifyIcon.h"
#include "helvar/ui/ThemeChooser.h"
#include "helvar/ui/TrayIcon.h"
#include "shell/desktop/DesktopShell.h"
#include "shell/join/LauncherInputSide.h"
#include "shell/join/ShellTrayLink.h"
#include "shell/overlay/StaticObject.h"
#include "shell/zorder/ZOrderAnchor.h"

namespace Helvar {
namespace UI {

namespace {

// Holds no state of its own: starting and ending go to NotifyIcon's static functions, and the
// instance is looked up again at each call.
class BubbleJoin final : public BubblePart {
 public:
  bool Initial() override { return NotifyIcon::Initial(); }
  void Cleanup() override { NotifyIcon::Cleanup(); }
  void SetPosition(std::int32_t position) override {
    // Without a bubble the position is dropped; it is not kept for one made later.
    if (NotifyIcon* bubble = NotifyIcon::GetInstance()) bubble->SetPosition(position);
  }
};

// The tray icon reaches the program through its link while it exists.
class TrayJoin final : public ShellPart {
 public:
  bool Initial() override {
    // The link is set before the icon starts, so the icon can reach the program from its first
    // call on. Cleanup goes the other way round: the icon ends first, then the link is cleared, so
    // the icon never runs without it.
    TrayLink::Set(&link_);
    return TrayIcon::Initial();
  }
  void Cleanup() override {
    TrayIcon::Cleanup();
    TrayLink::Set(nullptr);
  }

 private:
  ShellTrayLink link_;
};

class ZOrderJoin final : public ShellPart {
 public:
  bool Initial() override {
    ZOrderAnchor::TrackWindowLevels();
    return true;
  }
  void Cleanup() override { ZOrderAnchor::DestroyAll(); }
};

class OverlayJoin final : public OverlayPart {
 public:
  void Create() override {
    // A repeated Create keeps the overlay there is; a second one would lose the only pointer to
    // the first and its reference.
    if (!overlay_) overlay_ = new StaticObject(nullptr);
  }
  bool Show(std::int32_t kind) override { return overlay_ && overlay_->Show(kind); }
  void Destroy() override {
    if (overlay_) overlay_->Destroy();
    // Destroy gave the reference up, so the pointer must not be used again. Show then returns
    // false until the next Create.
    overlay_ = nullptr;
  }

 private:
  StaticObject* overlay_ = nullptr;  // the creator's reference
};

class ChooserJoin final : public ThemeChooserPart {
 public:
  HLVRESULT Run(int& result, UID& selected) override { return RunThemeChooser(result, selected); }
};

}  // namespace

}  // namespace UI

UI::ShellSteps& DesktopShellSteps() {
  static UI::BubbleJoin bubble;
  static UI::TrayJoin tray;
  static UI::ZOrderJoin zOrder;
  static UI::OverlayJoin overlay;
  static UI::ChooserJoin chooser;
  static UI::LauncherInputSide input;
  // The shell keeps the parts' addresses, so it is declared after them: statics are destroyed in
  // reverse order, and the parts outlive it.
  static UI::DesktopShell shell{UI::ShellParts{&bubble, &tray, &zOrder, &overlay, &chooser, &input}};
  return shell;
}

}  // namespace Helvar
