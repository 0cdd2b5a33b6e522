#pragma once
// One picture on the desktop: a borderless window showing a still picture
// at a ratio of its size, or an animated GIF at its own size. The user
// drags it, resizes it by the handle in its bottom-right corner, clicks it
// for its menu, drops a picture file on it, pins or locks it; every change
// is saved at once in the widget's catalog of the plug-in's configuration.
// UI thread only.
#include <cstdint>
#include <memory>

#include <wx/image.h>
#include <wx/string.h>

#include "helvar/Event.h"
#include "helvar/IDropTarget.h"
#include "helvar/IMessageHandler.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/ViewEvents.h"
#include "plugins/imagewidget/module/ModuleObject.h"
#include "plugins/imagewidget/widget/FramePlayer.h"

namespace Helvar {
class IDropTargetHelper;
namespace UI {
class Canvas;
class View;
class Window;
}  // namespace UI
}  // namespace Helvar

namespace ImageWidget {

class GifAnimation;
class ImageWidgetPlugin;
class LockWindow;
class WidgetMenu;

// The picture a widget shows when its own does not load.
inline constexpr const wchar_t* kDefaultPicture = L"Images\\default.png";

class ImageWidget final : private ModuleObject,
                          public Helvar::IMessageHandler,
                          public Helvar::IEventHandler,
                          public Helvar::IDropTarget {
 public:
  // A hidden widget with its settings read from the plug-in's
  // configuration; one reference for the caller. Null when out of memory.
  static ImageWidget* Create(const wxString& id, ImageWidgetPlugin* plugin);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }

  // A still picture at `ratio` of its size, or an animated GIF at its own.
  // False, with the picture on screen kept, when it does not load.
  bool LoadImage(const wxString& path, double ratio);
  // A new picture at its own size, saved as the widget's picture.
  bool SetImagePath(const wxString& path);
  bool SetLock(bool lock, bool save);
  // Shows the window and plays an animation.
  void Show();
  // Takes the window, the menu and the lock window down and consumes the
  // caller's reference.
  void Destroy();

  const wxString& GetId() const { return id_; }
  // Borrowed; null once destroyed.
  Helvar::UI::Window* GetWindow() const { return window_; }

  HLVRESULT HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) override;
  HLVRESULT HandleEvent(Helvar::Event& event) override;
  HLVRESULT DragEnter(Helvar::IDataObject* data, std::uint32_t keyState, Helvar::UI::Point point,
                      std::uint32_t* effect) override;
  HLVRESULT DragOver(std::uint32_t keyState, Helvar::UI::Point point, std::uint32_t* effect) override;
  HLVRESULT DragLeave() override;
  HLVRESULT Drop(Helvar::IDataObject* data, std::uint32_t keyState, Helvar::UI::Point point,
                 std::uint32_t* effect) override;

 private:
  enum HOVER { OUTSIDE = 0, PICTURE = 1, HANDLE = 2 };

  ImageWidget(const wxString& id, ImageWidgetPlugin* plugin);
  ~ImageWidget() override;
  void Build();

  bool LoadAnimation(const wxString& path);
  bool LoadStill(const wxString& path, double ratio);
  void MoveOnScreen();
  void ShowPicture(const wxImage& picture, const Helvar::UI::Size& size);
  // The picture at its full size, read again from its file (a blank one of
  // the animation's size for an animation).
  wxImage FullPicture() const;
  Helvar::UI::Rect HandleBox() const;

  HLVRESULT Paint(Helvar::UI::PaintEvent& event);
  void OnMouseMove(const Helvar::UI::MouseEvent& event);
  void OnClick();
  void OnCommand(std::int32_t id);
  // The Search button: a picture chosen in the file chooser.
  void ChoosePicture();
  void TogglePin();
  void BeginResize();
  void Resize();
  void EndResize();
  void DropMenu();
  void DropLockWindow();
  void SaveSetting(const wxString& key, const wxString& value);
  // The picture file of a drop: the first name of its file list when it
  // is one the widget shows.
  static bool PictureOfDrop(Helvar::IDataObject* data, wxString& path);

  wxString id_;
  ImageWidgetPlugin* plugin_;  // one reference
  WidgetMenu* menu_;           // one reference; made on the first click
  LockWindow* lockWindow_;     // one reference while locked
  Helvar::IDropTargetHelper* dropHelper_;
  Helvar::UI::Window* window_;
  Helvar::UI::View* view_;
  Helvar::UI::Canvas* canvas_;
  // The picture's full size, and for a still picture the file it came
  // from: a resize scales the file's picture again instead of a copy held
  // at full size all the while (a photo's is tens of megabytes).
  Helvar::UI::Size pictureSize_{0, 0};
  wxString picturePath_;
  std::unique_ptr<GifAnimation> animation_;
  FramePlayer player_;
  HOVER hover_;
  bool resizing_;
  Helvar::UI::Point pressPoint_;
  double diagonal_;
  double heightShare_;
  double widthShare_;
};

}  // namespace ImageWidget
