#pragma once
// A widget's picture read off the UI thread: a still picture decoded at the
// size it is shown (its stored ratio of its own size, within the screen),
// or an animation's frames composed. The widget queues it on the task
// manager's pool and takes the result when the completion reaches it; Run
// may also be called on the UI thread where there is no pool.
#include <memory>

#include <wx/string.h>

#include "helvar/TaskManager.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"
#include "plugins/imagewidget/module/ModuleObject.h"

namespace ImageWidget {

class GifAnimation;

class PictureLoad final : public Helvar::IRunnable, private ModuleObject {
 public:
  // Why the widget reads the picture, which says what it does with it:
  // the stored picture at the start (the default picture when it does not
  // load), a new picture the user gave (saved once it loads, the old one
  // kept when it does not), the shown picture at a new size (the scaled
  // copy on screen kept when the file is gone).
  enum class Purpose { kStart, kNewPicture, kResize };

  // `path` as stored (relative ones are looked for in the plug-in's and
  // the program's folders), at `ratio` of its size, reduced to fit
  // `screen`. One reference for the caller.
  static PictureLoad* Create(const wxString& path, double ratio, const Helvar::UI::Size& screen, Purpose purpose);

  HLVRESULT QueryInterface(const Helvar::UID& iid, void** out) override;
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }
  // Reads the picture; a picture that does not load is logged with its path.
  HLVRESULT Run(Helvar::IUnknown* param) override;

  const wxString& GetPath() const { return path_; }
  Purpose GetPurpose() const { return purpose_; }
  // After Run: whether it loaded.
  bool Loaded() const { return animation_ || still_.IsOk(); }
  // A still picture at the size it is shown, and its own size at the
  // display's scale (which its ratio refers to).
  const Helvar::UI::Bitmap& GetStill() const { return still_; }
  const Helvar::UI::Size& GetFullSize() const { return fullSize_; }
  // An animation, handed over once.
  std::unique_ptr<GifAnimation> TakeAnimation();

 private:
  PictureLoad(const wxString& path, double ratio, const Helvar::UI::Size& screen, Purpose purpose);
  ~PictureLoad() override;
  bool LoadStill(const wxString& file);

  const wxString path_;
  const double ratio_;
  const Helvar::UI::Size screen_;
  const Purpose purpose_;
  Helvar::UI::Bitmap still_;
  Helvar::UI::Size fullSize_{0, 0};
  std::unique_ptr<GifAnimation> animation_;
};

// Whether a stored picture path names an animation.
bool IsAnimationPath(const wxString& path);

}  // namespace ImageWidget
