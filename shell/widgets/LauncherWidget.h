#pragma once
// The launcher's two small widget windows: the menu button, which opens the
// launcher's context menu, and the close button of touch-friendly mode,
// which hides the launcher. Each is a framework window at level 2000 whose
// content is an image button and whose messages pass through the widget
// first. UI thread only.
#include <vector>

#include <wx/string.h>

#include "helvar/IMessageHandler.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class ImageButton;
class LauncherWidgetHost;
class Window;

class LauncherWidget final : public IMessageHandler {
 public:
  enum class Kind { kMenu, kClose };

  // Reads the pictures from `programFolder`/Images/icon; an empty folder
  // (no utilities) leaves the window 0 x 0 without a button. The window is
  // made by Build.
  LauncherWidget(Kind kind, LauncherWidgetHost& host, const wxString& programFolder);
  // The picture files of both widgets in `programFolder`.
  static std::vector<wxString> PicturePaths(const wxString& programFolder);
  // Takes the handler off the window and destroys it.
  ~LauncherWidget();
  LauncherWidget(const LauncherWidget&) = delete;
  LauncherWidget& operator=(const LauncherWidget&) = delete;

  // The launcher owns the widget: counting does nothing.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 0; }
  HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l) override;

  // Makes the window and its button from the pictures, once.
  void Build();
  // Borrowed; null before Build and when it could not be made.
  Window* GetWindow() const { return window_; }
  // Maps the window (built first if need be) with its top left at screen
  // `position`, leaving the focus where it is.
  void ShowAt(const Point& position);
  void Hide();

 private:
  Kind kind_;
  LauncherWidgetHost& host_;
  bool pictures_;
  Bitmap normal_, hover_, press_;
  Window* window_ = nullptr;
  // Borrowed from the window's content; null without pictures.
  ImageButton* button_ = nullptr;
};

// The menu widget at the launcher's top left and, in touch-friendly mode,
// the close widget at its top right, each 32 x scale pixels in.
class LauncherWidgets {
 public:
  LauncherWidgets(LauncherWidgetHost& host, const wxString& programFolder)
      : menu_(LauncherWidget::Kind::kMenu, host, programFolder),
        close_(LauncherWidget::Kind::kClose, host, programFolder) {}

  // Makes both windows. They are needed only once the launcher shows, and
  // each costs the display round trips: the start leaves them for later.
  void Build();
  void Show(const Rect& launcher, bool touchFriendly);
  void Hide();

  LauncherWidget& Menu() { return menu_; }
  LauncherWidget& Close() { return close_; }

 private:
  LauncherWidget menu_;
  LauncherWidget close_;
};

}  // namespace UI
}  // namespace Helvar
