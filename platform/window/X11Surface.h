#pragma once
// The X side of a layered window: a staging image in shared memory (or
// plain memory when MIT-SHM is missing), the put to the window and its
// shapes. Everything runs on the thread that owns the display connection.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window/AlphaShape.h"
#include "platform/window/OpaqueRows.h"
#include "platform/window/ServerBackdrop.h"
#include "platform/window/StagingImage.h"
#include "platform/window/SurfaceMode.h"
#include "platform/window/WindowNotices.h"

namespace hlv::platform {

// Whether a compositing manager owns _NET_WM_CM_S<screen>.
bool CompositorRunning(Display* display, int screen);

class X11Surface {
 public:
  // `display` is the toolkit's connection or one of another thread.
  X11Surface(Display* display, ::Window window, Visual* visual, int depth, SurfaceMode mode);
  ~X11Surface();
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;

  // Makes the picture width x height (the window's content is then
  // undefined and the next Push must cover every row) and, with
  // `withImage`, the staging image for it at once; a larger image is kept.
  // Without, the image waits for the first picture that needs one. False
  // when memory runs out.
  bool Resize(int width, int height, bool withImage = true);

  // Shows `source` at constant opacity `alpha`: stages its `rows` into the
  // staging image, recomputes the shape where alpha changed and sends the
  // rows to the window; `full` stages, reshapes and sends everything. Under
  // a compositor the opacity is the window's own and the pixels are staged
  // as they are, so a new opacity alone sends no pixels; without one it is
  // folded into the staged pixels and a new one restages them all. The
  // server reads the shared memory later, so a push first waits for the
  // previous one to be read.
  // A picture the window is filled with (Fills) needs no staging image.
  // False when the image cannot be had.
  bool Push(const PixelView& source, std::uint8_t alpha, RowRange rows, bool full);
  // Shows the picture `rows` write, every pixel opaque, at full opacity:
  // written straight into the staging image and sent whole.
  bool PushOpaque(const OpaqueRows& rows);
  // Keeps a picture of the screen rectangle (root coordinates) on the
  // server, for PushOverScreen; false when the server cannot keep one.
  bool KeepScreen(int x, int y, int width, int height);
  // The kept picture's size; 0 x 0 without one.
  int kept_width() const { return backdrop_ && backdrop_->IsCaptured() ? backdrop_->width() : 0; }
  int kept_height() const { return backdrop_ && backdrop_->IsCaptured() ? backdrop_->height() : 0; }
  // Shows the kept picture with the premultiplied `colour` at `alpha` over
  // it, every pixel opaque, composed by the server at each put (this one,
  // the map's, an exposure's). The window's picture must have the kept
  // size. Nothing of it is staged: a staging image is given back. False
  // without a kept picture of that size.
  bool PushOverScreen(std::uint32_t colour, std::uint8_t alpha);
  // Takes over what `old` showed, for a window made again with another
  // visual: its staged pixels at the opacity it was shown with, and its
  // click-through setting.
  void TakeOver(const X11Surface& old);
  // Whether the server fills the window with `source` instead of taking
  // staged pixels: a picture of one colour (IsOneColour) under a
  // compositor. Without one every picture is staged: the pictures of rows
  // that follow a colour there (a desktop dimmed under it) need the image
  // anyway, and made at once it is ready before the window shows.
  bool Fills(const PixelView& source) const {
    std::uint32_t colour = 0;
    return mode_ == SurfaceMode::kComposited && IsOneColour(source, colour);
  }
  // Without a compositor a picture at opacity 0 shows nothing: it needs no
  // staging image either.
  bool ShowsNothing(std::uint8_t alpha) const { return mode_ != SurfaceMode::kComposited && alpha == 0; }
  // Sends the staged picture again as it is: a window mapped since the last
  // push holds none of it yet.
  void PutStaged();
  // Puts the staged picture again when an exposure since the last whole
  // put lost some of it. The surface learns of exposures itself (a window
  // of the toolkit's). Their serial cannot tell whether the put at the map
  // came after the loss (a window shown again sometimes came up empty when
  // it was trusted), so every exposure read since the last whole put is
  // repaired.
  void Repair() {
    if (exposed_) PutStaged();
  }
  // Applies the shape computed by the last Push (when it changed) or the
  // click-through setting.
  void ApplyShape();
  // Applies the shape again, also to the child windows. They are read
  // again (a round trip) at the window's first map and when
  // `childrenChanged`; otherwise the ones known get it.
  void ReapplyShape(bool childrenChanged) {
    ForceShape();
    if (childrenChanged || !children_read_at_map_) {
      children_known_ = false;
      children_read_at_map_ = true;
    }
    ApplyShape();
  }
  void SetClickThrough(bool on);
  void SetMode(SurfaceMode mode);

  // Names the picture the window holds. It changes with every push and
  // with whatever else changes what the window shows (a new size or mode,
  // a picture taken over), and no other picture ever has it: a caller that
  // finds it unchanged since its own push knows the window still holds that
  // picture.
  std::uint64_t picture() const { return picture_; }
  SurfaceMode mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Nothing sent to an unmapped window reaches it: a picture pushed
  // meanwhile goes out with the map. The surface learns of both itself
  // (WindowNotices).
  void Mapped();
  void Unmapped() { mapped_ = false; }
  // What the window holds from now on is another picture.
  void NewPicture();
  void ReleaseImage();
  // The staging image for the picture's size; false when memory runs out.
  bool AttachImage();
  void PushOneColour(std::uint32_t colour, std::uint8_t alpha, RowRange rows, bool full);
  // Without a compositor a picture at opacity 0 shows nothing at all.
  void PushNothing();
  // The parts of a push that sends the whole staged picture: the outline
  // first where the server draws straight to the screen, then the put.
  void SendWhole();
  // Sends the window's whole picture: the staged one, or the kept screen
  // composed by the server.
  void PutWhole();
  // Fills the whole window with the staged colour.
  void FillWindow();
  // The staging image holds the window's picture.
  bool ImageStaged() const {
    return !one_colour_ && !over_screen_ && image_ && staging_.width() == width_ && staging_.height() == height_;
  }
  // The staged alpha range of the window's picture, which must be known.
  StagingImage::AlphaBounds StagedAlphaBounds();
  // Takes every row of the shape from the window's picture, when known.
  void ShapeAll();
  void FindChildren();
  bool CreateSharedImage(int width, int height);
  // Whether the server took the shared segment: false once its answer to
  // the attach is known to be a refusal. An answer not read yet is read
  // when it has come, or, with `wait`, waited for; until then the segment
  // counts as taken.
  bool SegmentTaken(bool wait);
  // Moves the staged pixels to a plain image, for a refused segment.
  void FallBackToPlainImage();
  bool CreatePlainImage(int width, int height);
  void Put(RowRange rows);
  void WaitForPreviousPut();
  // The next ApplyShape sends the shape even when the set is unchanged.
  void ForceShape() {
    shape_changed_ = true;
    shape_sent_ = false;
  }
  std::uint8_t Threshold() const;
  // Gives the window its opacity (composited mode) and moves the shape to
  // the threshold that opacity asks for.
  void SetOpacity(std::uint8_t opacity, bool restaging);

  Display* display_;
  ::Window window_;
  Visual* visual_;
  int depth_;
  SurfaceMode mode_;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shm_attached_ = false;
  unsigned attach_sequence_ = 0;  // the attach's request
  bool attach_unread_ = false;    // its answer not read yet
  bool shm_usable_ = true;
  bool put_pending_ = false;
  unsigned long last_put_serial_ = 0;
  bool exposed_ = true;  // pixels lost since the last put of the whole picture
  bool mapped_ = false;
  bool pushed_unmapped_ = false;  // a picture pushed since the window was unmapped
  std::vector<std::uint32_t> plain_pixels_;
  StagingImage staging_;
  AlphaShape shape_;
  bool shape_changed_ = true;
  std::vector<ShapeRect> sent_shape_;  // the set the server has, valid while shape_sent_
  bool shape_sent_ = false;
  std::vector<XRectangle> x_rects_;  // the shape as sent; kept to reuse its memory
  // The window's children and their offsets, read when ReapplyShape asks:
  // reading them is a round trip, which waits for everything the server
  // (and a compositor) has queued.
  struct Child {
    ::Window window;
    int x, y;
  };
  std::vector<Child> children_;
  bool children_known_ = false;
  bool children_read_at_map_ = false;
  bool click_through_ = false;
  std::uint8_t opacity_ = 255;  // the window's own, below 255 only when composited
  int staged_alpha_ = -1;       // folded into the staged pixels; -1 when they are not known
  int width_ = 0;               // the window's picture
  int height_ = 0;
  // The picture is one colour, `staged_colour_`, which the server fills in:
  // the staging image, if any, holds nothing of it.
  bool one_colour_ = false;
  std::uint32_t staged_colour_ = 0;
  std::uint64_t picture_ = 0;
  // The picture is the kept screen with `over_colour_` at `over_alpha_`
  // over it, which the server composes; nothing of it is staged.
  bool over_screen_ = false;
  std::uint32_t over_colour_ = 0;
  std::uint8_t over_alpha_ = 0;
  std::unique_ptr<ServerBackdrop> backdrop_;  // made at the first KeepScreen
  // Declared last: made when everything it reports to is, and gone first.
  WindowNotices notices_;
};

}  // namespace hlv::platform
