#include "platform/window/X11Surface.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hlv::platform {
namespace {

// Rows staged (and shape rows found) per step.
constexpr int kBand = 32;

// The staged alpha a pixel needs to take input when the window is shown at
// `opacity`: the one at which its alpha with the opacity folded in
// ((a * opacity + 127) / 255) reaches 1. Nothing takes input at opacity 0.
int CompositedInputThreshold(std::uint8_t opacity) { return opacity == 0 ? 256 : (128 + opacity - 1) / opacity; }

// The pixel memory and the segment record belong to the surface, not to
// the image.
void DestroyImageRecord(XImage* image) {
  image->data = nullptr;
  image->obdata = nullptr;
  XDestroyImage(image);
}

// Sends the attach as a checked request: a server that refuses the segment
// (a remote or restricted one) answers the surface (SegmentTaken) instead
// of the process's X error handler, the toolkit's, which ends the program.
xcb_void_cookie_t SendAttach(Display* display, XShmSegmentInfo& shm) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  shm.shmseg = xcb_generate_id(connection);
  return xcb_shm_attach_checked(connection, static_cast<xcb_shm_seg_t>(shm.shmseg),
                                static_cast<std::uint32_t>(shm.shmid), shm.readOnly);
}

}  // namespace

bool CompositorRunning(Display* display, int screen) {
  std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  Atom selection = XInternAtom(display, name.c_str(), False);
  return XGetSelectionOwner(display, selection) != None;
}

X11Surface::X11Surface(Display* display, ::Window window, Visual* visual, int depth, SurfaceMode mode)
    : display_(display),
      window_(window),
      visual_(visual),
      depth_(depth),
      mode_(mode),
      notices_(display, window,
               WindowNotices::Handlers{[this](bool mapped) { mapped ? Mapped() : Unmapped(); },
                                       [this] { exposed_ = true; }}) {
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  mapped_ = notices_.mapped_at_start();
}

X11Surface::~X11Surface() {
  ReleaseImage();
  if (gc_) XFreeGC(display_, gc_);
}

void X11Surface::NewPicture() {
  // Shared by every surface: a window made again for a new visual gets a
  // new surface, whose pictures must not pass for the old one's.
  static std::atomic<std::uint64_t> last{0};
  picture_ = ++last;
}

void X11Surface::ReleaseImage() {
  WaitForPreviousPut();
  exposed_ = true;
  if (shm_attached_) {
    // The segment was marked for removal when made: it lives on while the
    // server keeps it, so only an attach whose answer is not known yet is
    // waited for (after our detach the server would find no segment), and
    // a refused one has nothing to detach.
    if (SegmentTaken(true)) XShmDetach(display_, &shm_);
    shmdt(shm_.shmaddr);
    shm_attached_ = false;
  }
  if (image_) {
    DestroyImageRecord(image_);
    image_ = nullptr;
  }
  plain_pixels_.clear();
  plain_pixels_.shrink_to_fit();
}

bool X11Surface::CreateSharedImage(int width, int height) {
  if (!XShmQueryExtension(display_)) return false;
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                           static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image_) return false;
  if (image_->bits_per_pixel != 32) {
    DestroyImageRecord(image_);
    image_ = nullptr;
    return false;
  }
  std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
  shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm_.shmid < 0) {
    DestroyImageRecord(image_);
    image_ = nullptr;
    return false;
  }
  shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
  // Marked for removal at once: the segment lives until both sides detach,
  // and no crash can leak it.
  shmctl(shm_.shmid, IPC_RMID, nullptr);
  if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
    DestroyImageRecord(image_);
    image_ = nullptr;
    return false;
  }
  // Touched once now, so that no push pays the first faults of its pages.
  std::memset(shm_.shmaddr, 0, bytes);
  shm_.readOnly = True;
  image_->data = shm_.shmaddr;
  attach_sequence_ = SendAttach(display_, shm_).sequence;
  attach_unread_ = true;
  shm_attached_ = true;
  // A server refuses every segment of ours or none, as a rule: on the
  // toolkit's connection only the program's first attach waits for the
  // answer, a round trip each window would pay as it is made; a later one
  // is read when it has come (Put). Another thread's connection has no
  // trap for the puts before that answer (the process's X error handler is
  // the toolkit's), so each of its attaches is waited for.
  static bool toolkit_server_attaches = false;
  const bool toolkit = gdk_x11_lookup_xdisplay(display_) != nullptr;
  if (toolkit && toolkit_server_attaches) return true;
  if (!SegmentTaken(true)) {
    shm_attached_ = false;
    shmdt(shm_.shmaddr);
    DestroyImageRecord(image_);
    image_ = nullptr;
    return false;
  }
  if (toolkit) toolkit_server_attaches = true;
  return true;
}

bool X11Surface::SegmentTaken(bool wait) {
  if (!attach_unread_) return true;
  // Once a later request is known done, the answer is here to be read
  // without a round trip.
  const auto known = static_cast<std::uint32_t>(LastKnownRequestProcessed(display_));
  if (!wait && static_cast<std::int32_t>(known - attach_sequence_) <= 0) return true;
  attach_unread_ = false;
  xcb_generic_error_t* error = xcb_request_check(XGetXCBConnection(display_), xcb_void_cookie_t{attach_sequence_});
  const bool taken = error == nullptr;
  std::free(error);
  return taken;
}

void X11Surface::FallBackToPlainImage() {
  XImage* shared = image_;
  image_ = nullptr;
  shm_attached_ = false;
  shm_usable_ = false;
  put_pending_ = false;
  // The staged pixels move over; the window holds none of what was put
  // from the refused segment.
  exposed_ = true;
  if (CreatePlainImage(shared->width, shared->height)) {
    const auto row_bytes = static_cast<std::size_t>(std::min(shared->bytes_per_line, image_->bytes_per_line));
    for (int y = 0; y < shared->height; ++y)
      std::memcpy(image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line,
                  shared->data + static_cast<std::ptrdiff_t>(y) * shared->bytes_per_line, row_bytes);
    staging_.Attach(reinterpret_cast<std::uint32_t*>(image_->data), width_, height_, image_->bytes_per_line);
  } else {
    staging_.Attach(nullptr, 0, 0, 0);
  }
  shmdt(shm_.shmaddr);
  DestroyImageRecord(shared);
}

bool X11Surface::CreatePlainImage(int width, int height) {
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image_) return false;
  if (image_->bits_per_pixel != 32) {
    DestroyImageRecord(image_);
    image_ = nullptr;
    return false;
  }
  plain_pixels_.assign(static_cast<std::size_t>(image_->bytes_per_line / 4) * static_cast<std::size_t>(height), 0u);
  image_->data = reinterpret_cast<char*>(plain_pixels_.data());
  return true;
}

bool X11Surface::Resize(int width, int height, bool withImage) {
  if (width != width_ || height != height_) {
    NewPicture();
    width_ = width;
    height_ = height;
    staged_alpha_ = -1;
    one_colour_ = false;
    over_screen_ = false;
    shape_.Reset(width, height, Threshold());
    ForceShape();
  }
  return !withImage || AttachImage();
}

bool X11Surface::AttachImage() {
  // A scale animation gives the window a new size every frame: the image
  // (and its shared segment) is only replaced when it is too small, and the
  // picture occupies its top-left corner.
  if (!image_ || image_->width < width_ || image_->height < height_) {
    const int image_width = image_ ? std::max(image_->width, width_) : width_;
    const int image_height = image_ ? std::max(image_->height, height_) : height_;
    ReleaseImage();
    if (!(shm_usable_ && CreateSharedImage(image_width, image_height))) {
      shm_usable_ = false;
      if (!CreatePlainImage(image_width, image_height)) {
        staging_.Attach(nullptr, 0, 0, 0);
        return false;
      }
    }
  } else if (staging_.width() == width_ && staging_.height() == height_) {
    return true;
  }
  staging_.Attach(reinterpret_cast<std::uint32_t*>(image_->data), width_, height_, image_->bytes_per_line);
  // What the image held is not the window's picture.
  if (!one_colour_) staged_alpha_ = -1;
  return true;
}

void X11Surface::WaitForPreviousPut() {
  if (!put_pending_) return;
  put_pending_ = false;
  // A reply or event to a later request (someone else's sync, say) shows
  // that the server is done with the put: no round trip needed then.
  if (static_cast<long>(LastKnownRequestProcessed(display_) - last_put_serial_) >= 0) return;
  XSync(display_, False);
}

std::uint8_t X11Surface::Threshold() const {
  if (mode_ != SurfaceMode::kComposited) return 128;
  // At opacity 0 no pixel takes input whatever the shape holds (ApplyShape).
  const int threshold = CompositedInputThreshold(opacity_);
  return static_cast<std::uint8_t>(threshold > 255 ? 255 : threshold);
}

void X11Surface::SetOpacity(std::uint8_t opacity, bool restaging) {
  if (opacity == opacity_) return;
  const std::uint8_t before = shape_.threshold();
  if ((opacity == 0) != (opacity_ == 0)) ForceShape();
  opacity_ = opacity;
  static const Atom property = XInternAtom(display_, "_NET_WM_WINDOW_OPACITY", False);
  if (opacity == 255) {
    XDeleteProperty(display_, window_, property);
  } else {
    const unsigned long value = opacity * 0x01010101ul;
    XChangeProperty(display_, window_, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
  }
  const std::uint8_t after = Threshold();
  if (opacity == 0 || after == before) return;
  shape_.SetThreshold(after);
  if (restaging || (!one_colour_ && !ImageStaged())) return;
  // The rows are found again only when some staged pixel lies between the
  // two thresholds: a fade of opaque pixels never scans.
  const StagingImage::AlphaBounds bounds = StagedAlphaBounds();
  if (bounds.highest < std::min(before, after) || bounds.lowest >= std::max(before, after)) return;
  ShapeAll();
  shape_changed_ = true;
}

StagingImage::AlphaBounds X11Surface::StagedAlphaBounds() {
  if (over_screen_) return {255, 255};
  if (!one_colour_) return staging_.StagedAlphaBounds();
  const auto alpha = static_cast<std::uint8_t>(staged_colour_ >> 24);
  return {alpha, alpha};
}

void X11Surface::ShapeAll() {
  if (over_screen_)
    shape_.Fill(true);
  else if (one_colour_)
    shape_.Fill((staged_colour_ >> 24) >= shape_.threshold());
  else if (ImageStaged())
    shape_.UpdateAll(staging_);
}

bool X11Surface::Push(const PixelView& source, std::uint8_t alpha, RowRange rows, bool full) {
  notices_.CatchUp();
  NewPicture();
  if (Fills(source)) {
    PushOneColour(source.pixels[0], alpha, rows, full);
    return true;
  }
  if (ShowsNothing(alpha)) {
    PushNothing();
    return true;
  }
  if (!AttachImage()) return false;
  const bool composited = mode_ == SurfaceMode::kComposited;
  WaitForPreviousPut();
  const std::uint8_t fold = composited ? 255 : alpha;
  full = full || one_colour_ || over_screen_ || fold != staged_alpha_;
  one_colour_ = false;
  over_screen_ = false;
  staged_alpha_ = fold;
  // Before any pixel: a window's first picture must not show at full
  // opacity for a frame.
  SetOpacity(composited ? alpha : 255, full);
  if (full) {
    // One pass stages the pixels and finds the shape.
    for (int first = 0; first < staging_.height(); first += kBand) {
      RowRange band{first, std::min(kBand, staging_.height() - first)};
      shape_.UpdateFromReach(band, staging_.StageWithReach(source, fold, band, shape_.threshold()));
    }
    SendWhole();
    return true;
  }
  // In bands small enough that the shape scan finds the rows it needs
  // still in the cache.
  for (int first = rows.first; first < rows.first + rows.count; first += kBand) {
    RowRange band{first, std::min(kBand, rows.first + rows.count - first)};
    const std::vector<int>& changed = staging_.Stage(source, fold, band);
    if (!changed.empty()) {
      shape_.Update(staging_, changed);
      shape_changed_ = true;
    }
  }
  Put(rows);
  return true;
}

bool X11Surface::PushOpaque(const OpaqueRows& rows) {
  notices_.CatchUp();
  NewPicture();
  if (!AttachImage()) return false;
  WaitForPreviousPut();
  one_colour_ = false;
  over_screen_ = false;
  staged_alpha_ = 255;
  SetOpacity(255, true);
  staging_.StageOpaque(rows);
  shape_.Fill(true);
  SendWhole();
  return true;
}

void X11Surface::SendWhole() {
  shape_changed_ = true;
  // Without a compositor the server draws straight to the screen, clipped
  // to the window's outline: the new outline goes first, or the pixels
  // outside the old one (all of them at a show, after a hide at opacity 0)
  // would be lost until an exposure brought them again.
  if (mode_ != SurfaceMode::kComposited) ApplyShape();
  exposed_ = false;
  PutWhole();
  XFlush(display_);
}

void X11Surface::PutWhole() {
  if (!over_screen_) {
    // One put, which the server carries out whole (a compositor could show
    // the bands of several puts in two of its frames, a torn picture).
    Put(RowRange{0, staging_.height()});
    return;
  }
  if (!mapped_) {
    pushed_unmapped_ = true;
    return;
  }
  backdrop_->Draw(over_colour_, over_alpha_, RowRange{0, height_});
  // As after a put, the next picture waits until the server has composed
  // this one: a server slower than the fade's ticks falls one frame behind
  // at most, instead of queueing every frame of the fade.
  last_put_serial_ = NextRequest(display_) - 1;
  put_pending_ = true;
}

bool X11Surface::KeepScreen(int x, int y, int width, int height) {
  if (!backdrop_) backdrop_ = std::make_unique<ServerBackdrop>(display_, window_, visual_);
  const bool kept = backdrop_->Capture(x, y, width, height);
  if (over_screen_) {
    // The window's picture was made from the picture this one replaces.
    NewPicture();
    over_screen_ = false;
    staged_alpha_ = -1;
  }
  return kept;
}

bool X11Surface::PushOverScreen(std::uint32_t colour, std::uint8_t alpha) {
  notices_.CatchUp();
  if (kept_width() != width_ || kept_height() != height_ || width_ <= 0) return false;
  NewPicture();
  WaitForPreviousPut();
  // Nothing staged serves the window from now on.
  ReleaseImage();
  staging_.Attach(nullptr, 0, 0, 0);
  one_colour_ = false;
  over_screen_ = true;
  over_colour_ = colour;
  over_alpha_ = alpha;
  staged_alpha_ = 255;
  SetOpacity(255, true);
  shape_.Fill(true);
  SendWhole();
  return true;
}

void X11Surface::PushNothing() {
  // Every pixel folds to 0: a picture of that one colour, which no put or
  // fill needs to send (the outline is empty), and whose staged pixels stay
  // as they are until the next picture replaces them all.
  one_colour_ = true;
  over_screen_ = false;
  staged_colour_ = 0;
  staged_alpha_ = 255;
  shape_.Fill(false);
  shape_changed_ = true;
}

void X11Surface::TakeOver(const X11Surface& old) {
  SetClickThrough(old.click_through_);
  // A kept screen is the old window's own, gone with it: its owner keeps
  // the screen again before it shows the picture.
  if (old.staged_alpha_ < 0 || old.width_ <= 0 || old.height_ <= 0 || old.over_screen_) return;
  // Without a compositor the opacity is folded into the staged pixels.
  const std::uint8_t opacity = old.mode_ == SurfaceMode::kComposited ? old.opacity_ : 255;
  Resize(old.width_, old.height_, false);
  if (old.one_colour_) {
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(old.width_), old.staged_colour_);
    Push(PixelView{row.data(), old.width_, old.height_, 0}, opacity, RowRange{0, old.height_}, true);
  } else if (old.ImageStaged()) {
    // The staged rows run top-down: a view from the last one upwards.
    const StagingImage& rows = old.staging_;
    Push(PixelView{rows.Row(rows.height() - 1), rows.width(), rows.height(), -rows.stride()}, opacity,
         RowRange{0, rows.height()}, true);
  }
}

void X11Surface::PushOneColour(std::uint32_t colour, std::uint8_t alpha, RowRange rows, bool full) {
  // The opacity is the window's own: the colour is staged as it is.
  full = full || !one_colour_ || staged_alpha_ != 255 || colour != staged_colour_;
  one_colour_ = true;
  over_screen_ = false;
  staged_colour_ = colour;
  staged_alpha_ = 255;
  SetOpacity(alpha, full);
  if (full) {
    ShapeAll();
    shape_changed_ = true;
  }
  if (full || rows.count > 0) FillWindow();
}

void X11Surface::FillWindow() {
  if (!mapped_) {
    pushed_unmapped_ = true;
    return;
  }
  exposed_ = false;
  XSetForeground(display_, gc_, staged_colour_);
  XFillRectangle(display_, window_, gc_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  XFlush(display_);
}

void X11Surface::PutStaged() {
  notices_.CatchUp();
  // Before the first push nothing is the window's.
  if (staged_alpha_ < 0 || height_ <= 0) return;
  if (one_colour_) {
    FillWindow();
    return;
  }
  if (!over_screen_ && !ImageStaged()) return;
  WaitForPreviousPut();
  exposed_ = false;
  PutWhole();
  XFlush(display_);
}

void X11Surface::Mapped() {
  mapped_ = true;
  // Under a compositor the staged picture is the window's content from its
  // map on, shown at the opacity it was pushed with. Without one it goes
  // straight to the screen, where a picture staged before the window was
  // last hidden (a desktop read at the last show, say) must not flash up:
  // only one pushed since goes out with the map; any other comes with the
  // owner's first push after the map, or with the exposure.
  if (mode_ == SurfaceMode::kComposited || pushed_unmapped_) PutStaged();
  pushed_unmapped_ = false;
}

void X11Surface::Put(RowRange rows) {
  if (rows.count <= 0) return;
  if (!mapped_) {
    pushed_unmapped_ = true;
    return;
  }
  if (shm_attached_ && !SegmentTaken(false)) {
    FallBackToPlainImage();
    if (!image_) return;
    rows = RowRange{0, staging_.height()};
    exposed_ = false;
  }
  if (shm_attached_) {
    // Before the answer to the attach, a refusal must cost this put only:
    // the first put after the answer sends the whole picture from plain
    // memory, and an exposure meanwhile asks for that put.
    GdkDisplay* trap = attach_unread_ ? gdk_x11_lookup_xdisplay(display_) : nullptr;
    if (trap) {
      gdk_x11_display_error_trap_push(trap);
      exposed_ = true;
    }
    last_put_serial_ = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image_, 0, rows.first, 0, rows.first,
                 static_cast<unsigned>(staging_.width()), static_cast<unsigned>(rows.count), False);
    if (trap) gdk_x11_display_error_trap_pop_ignored(trap);
    put_pending_ = true;
  } else {
    XPutImage(display_, window_, gc_, image_, 0, rows.first, 0, rows.first, static_cast<unsigned>(staging_.width()),
              static_cast<unsigned>(rows.count));
  }
}

void X11Surface::ApplyShape() {
  if (!shape_changed_) return;
  shape_changed_ = false;
  const std::vector<ShapeRect>& shape = shape_.Rectangles();
  // A new opacity usually leaves the set as it was; sending it again would
  // make the server (and a compositor) redo the window's whole area.
  if (shape_sent_ && shape == sent_shape_) return;
  sent_shape_ = shape;
  shape_sent_ = true;
  std::vector<XRectangle>& rects = x_rects_;
  rects.clear();
  for (const ShapeRect& r : shape)
    rects.push_back({static_cast<short>(r.x), static_cast<short>(r.y), static_cast<unsigned short>(r.width),
                     static_cast<unsigned short>(r.height)});
  if (mode_ == SurfaceMode::kComposited) {
    // Every pixel is drawn; only the input follows the alpha.
    XShapeCombineMask(display_, window_, ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, rects.data(), static_cast<int>(rects.size()),
                            ShapeSet, YXBanded);
  }
  if (click_through_ || (mode_ == SurfaceMode::kComposited && opacity_ == 0)) rects.clear();
  // A child window is not clipped by its parent's input shape, and the
  // toolkit keeps a native child over the client area: each gets the shape.
  XShapeCombineRectangles(display_, window_, ShapeInput, 0, 0, rects.data(), static_cast<int>(rects.size()), ShapeSet,
                          YXBanded);
  // Reading the children is a round trip; an unmapped window takes no
  // input, and the first map shapes them (ReapplyShape).
  if (!children_known_ && mapped_) FindChildren();
  // A child the toolkit destroyed meanwhile must not end the program.
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  if (gdk_display) gdk_x11_display_error_trap_push(gdk_display);
  for (const Child& child : children_)
    XShapeCombineRectangles(display_, child.window, ShapeInput, -child.x, -child.y, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, YXBanded);
  if (gdk_display) gdk_x11_display_error_trap_pop_ignored(gdk_display);
  // Input that follows at once (a click the user aims at the new shape)
  // must find it there.
  XFlush(display_);
}

void X11Surface::FindChildren() {
  children_.clear();
  children_known_ = true;
  ::Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes child{};
    if (XGetWindowAttributes(display_, children[i], &child)) children_.push_back({children[i], child.x, child.y});
  }
  if (children) XFree(children);
}

void X11Surface::SetClickThrough(bool on) {
  if (click_through_ == on) return;
  click_through_ = on;
  ForceShape();
}

void X11Surface::SetMode(SurfaceMode mode) {
  if (mode_ == mode) return;
  NewPicture();
  // The staged pixels hold the opacity only without a compositor: the
  // next push stages them all again.
  SetOpacity(255, true);
  staged_alpha_ = -1;
  over_screen_ = false;
  mode_ = mode;
  shape_.Reset(width_, height_, Threshold());
  ShapeAll();
  ForceShape();
}

}  // namespace hlv::platform
