#pragma once
// Icons that are slow to read (image files, the desktop's icons of files
// and folders) load on the task manager's pool while the owner paints a
// fallback; the owner's view is redrawn when they arrive.
//
// Protocol: the owner asks with Get each time it paints; the first request
// queues the load. The task manager holds the loader until its completion
// event has been delivered, so the owner may Destroy it at any time.
// Everything but OnLoad runs on the UI thread.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "helvar/ObjectTemplates.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class View;
class IconLoadTask;
class ItemBase;

class HLV1API_EXPORT IconLoader : public EventHandlerImpl {
 public:
  enum ICON_STATE : std::int32_t { NORMAL = 0, HOVER = 1, PRESS = 2, EXTRA = 3 };
  enum LOAD_STATE : std::int32_t { NOT_STARTED = 0, LOADING = 1, LOADED = 2, FAILED = 3 };

  // The load's completion (EVENT::TASK_DONE): S_OK and a redraw when the
  // task succeeded, E_FAIL (and the fallback for good) otherwise.
  HLVRESULT HandleEvent(Event& event) override;
  ~IconLoader() override;
  // Whether there is anything to load.
  virtual bool IsOk() const;
  // Fills the icons; runs on a pool thread and touches nothing but them and
  // what the constructor set.
  virtual void OnLoad(Bitmap (&icons)[4]) = 0;

  // Not started: queues the load and answers `fallback`. Loaded: the icon
  // of `state`, even when empty. Loading or failed: `fallback`. The result
  // refers to the loader's icon or to `fallback`.
  const Bitmap& Get(ICON_STATE state, const Bitmap& fallback);
  // Stores the four icons and counts as loaded; refused while loading. No
  // redraw is asked for.
  bool Set(const Bitmap& normal, const Bitmap& hover, const Bitmap& press, const Bitmap& extra);
  // Ends the owner's use: forgets the view and drops the owner's reference.
  std::uint32_t Destroy();
  LOAD_STATE GetLoadState() const { return state_; }

  // The task every loader queues; stateless and never counted.
  static IconLoadTask s_task;

 protected:
  // Takes a reference on `view` (may be null).
  explicit IconLoader(View* view);
  // Queues OnLoad once more, for a loader that loads in several pool steps.
  HLVRESULT QueueStep();

 private:
  friend class ItemBase;
  friend class IconLoadTask;
  void Load();
  void LoadOnPool();

  LOAD_STATE state_;
  View* view_;
  Bitmap icons_[4];
};

// Image files for the normal, hover and press states, each fitted into
// `maxSize` at the display's scale; names are resolved against `folder`
// as a theme's pictures are. A missing hover icon repeats the normal one,
// a missing press icon the hover one.
class HLV1API_EXPORT ImageIconLoader : public IconLoader {
 public:
  ImageIconLoader(View* view, const Size& maxSize, const wxString& folder, const wxString& normal,
                  const wxString& hover, const wxString& press);
  ~ImageIconLoader() override;
  bool IsOk() const override;
  void OnLoad(Bitmap (&icons)[4]) override;

 private:
  Size maxSize_;
  wxString folder_;
  wxString paths_[3];
};

// The desktop's icon of a file or folder, 24 x HLV_FACTOR_SCALE pixels
// centred on a transparent bitmap of `size`, the same for normal, hover and
// press. A path the desktop has no icon for loads as empty icons.
//
// Two pool steps with one UI-thread stop between them, loading throughout:
// the icon names of the path's content type (pool), the icon theme's file
// for them (UI thread, where GTK lives), decoding and placing (pool).
class HLV1API_EXPORT ShellIconLoader : public IconLoader {
 public:
  ShellIconLoader(View* view, const Size& size, const wxString& path);
  ~ShellIconLoader() override;
  HLVRESULT HandleEvent(Event& event) override;
  void OnLoad(Bitmap (&icons)[4]) override;

 private:
  int IconEdge() const;

  Size size_;
  wxString path_;
  // Written by one step, read by the next; the task queue orders them.
  bool named_ = false;
  std::vector<std::string> names_;
  std::string file_;
};

}  // namespace UI
}  // namespace Helvar
