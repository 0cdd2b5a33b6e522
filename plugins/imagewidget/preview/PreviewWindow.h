#pragma once
// A picture file opened from the launcher, shown over it: centred on the
// display under the mouse (a still picture reduced to fit), zoomed nearer
// or farther by the wheel, dragged by the left button, closed by a click or
// when the launcher hides, with a play button that opens the file in its
// default application. UI thread only.
#include <cstdint>
#include <memory>

#include <wx/image.h>
#include <wx/string.h>

#include "helvar/Event.h"
#include "helvar/IMessageHandler.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"
#include "plugins/imagewidget/module/ModuleObject.h"
#include "plugins/imagewidget/widget/FramePlayer.h"

namespace Helvar::UI {
class Canvas;
class ImageButton;
class View;
class Window;
}  // namespace Helvar::UI

namespace ImageWidget {

class GifAnimation;

class PreviewWindow final : private ModuleObject,
                            public Helvar::IEventHandler,
                            public Helvar::IMessageHandler,
                            public Helvar::UI::IAnimateListener {
 public:
  // A hidden preview of `picture` or of `animation` (exactly one is given;
  // the preview owns the animation), one reference for the caller. Null
  // when out of memory or when its window, animator or canvas could not be
  // made. The preview and its window hold each other until the window is
  // destroyed: once shown it lives on after the caller's release, until it
  // closes or the launcher's root goes; a caller that lets go of one it
  // never showed destroys its window.
  static PreviewWindow* Create(const wxString& path, const wxImage* picture,
                               std::unique_ptr<GifAnimation> animation);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }

  // Borrowed; null once closed.
  Helvar::UI::Window* GetWindow() const { return window_; }

  HLVRESULT HandleEvent(Helvar::Event& event) override;
  HLVRESULT HandleMessage(Helvar::UINT message, Helvar::WPARAM w, Helvar::LPARAM l) override;
  void OnAnimatorStart() override {}
  void OnAnimatorStop(bool stopped) override;

 private:
  enum STATE { IDLE = 0, OPENING = 1, CLOSING = 2 };

  PreviewWindow(const wxString& path, std::unique_ptr<GifAnimation> animation);
  ~PreviewWindow() override;
  bool Build(const wxImage* picture);
  void AddPlayButton(const Helvar::UI::Size& size);
  void Open();
  void Close();
  void Zoom(float from, float to, std::uint32_t duration);
  void Play();
  // Whether `point` (the content's coordinates) lies on the shown play
  // button, edges included.
  bool OnPlayButton(const Helvar::UI::Point& point) const;

  wxString path_;
  std::unique_ptr<GifAnimation> animation_;
  FramePlayer player_;
  Helvar::UI::ImageButton* playButton_;  // one reference; its view is the play view
  Helvar::UI::Window* window_;
  Helvar::UI::View* view_;
  Helvar::UI::Canvas* canvas_;
  Helvar::UI::Animator* animator_;
  STATE state_;
  bool bound_;
  bool controlAtClick_;  // Ctrl held at the last left-button release
};

// The size a still picture of `picture` is shown at on a display of
// `display`: reduced, aspect kept, to leave `margin` free.
Helvar::UI::Size PreviewSize(const Helvar::UI::Size& picture, const Helvar::UI::Size& display, int margin);

// The largest a still picture is shown at on the display under the pointer.
Helvar::UI::Size PreviewBound();

}  // namespace ImageWidget
