#pragma once
// One picture on the desktop: a borderless window showing a still picture
// at a ratio of its size, or an animated GIF at its own size, never larger
// than the screen it is on. Pictures are read on the task manager's pool:
// a widget appears once its picture is there. The user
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
#include "plugins/imagewidget/widget/PictureLoad.h"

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

  // A new picture at its own size, shown and saved as the widget's picture
  // once it has loaded; the picture on screen stays when it does not.
  void SetImagePath(const wxString& path);
  bool SetLock(bool lock, bool save);
  // Shows the window and plays an animation, at once or once the picture
  // has loaded.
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

  // Reads `path` at `ratio` of its size on the pool (on this thread
  // without one); a later request replaces an earlier one still reading.
  void RequestPicture(const wxString& path, double ratio, PictureLoad::Purpose purpose);
  // The completion of the pending request.
  HLVRESULT TakePicture(Helvar::TaskEvent& done);
  void TakePicture(PictureLoad& load);
  void ShowAnimation(std::unique_ptr<GifAnimation> animation);
  void ShowStill(const Helvar::UI::Bitmap& picture, const Helvar::UI::Size& fullSize, const wxString& path);
  void ShowWindow();
  // A new picture of the user's as the widget's picture, at its own size.
  void SavePicture(const wxString& path);
  // The size of the screen the widget is on.
  Helvar::UI::Size ScreenSize() const;
  void MoveOnScreen();
  void ShowPicture(const Helvar::UI::Bitmap& picture);
  Helvar::UI::Rect HandleBox() const;

  HLVRESULT Paint(Helvar::UI::PaintEvent& event);
  void OnMouseMove(const Helvar::UI::MouseEvent& event);
  void BeginDrag();
  void OnClick();
  void OnCommand(std::int32_t id);
  // The Search button: a picture chosen in the file chooser.
  void ChoosePicture();
  void TogglePin();
  // `press`: the client point the button went down at.
  void BeginResize(const Helvar::UI::Point& press);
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
  // from: a resize reads the file's picture again at the new size instead
  // of a copy held at full size all the while (a photo's is tens of
  // megabytes).
  Helvar::UI::Size pictureSize_{0, 0};
  wxString picturePath_;
  // The picture being read; one reference.
  PictureLoad* pending_ = nullptr;
  // Whether a picture has been shown yet, and whether the window waits
  // for one to show.
  bool hasPicture_ = false;
  bool showWanted_ = false;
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
