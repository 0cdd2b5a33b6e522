/*
 * Gives one window interface two possible backings: a toolkit window in impl_ or a render engine
 * object in context_; with neither, most requests fail. Setters store the new value, recompute
 * what derives from it (position3D_, screenPosition_, renderOrder_) and only then push it out.
 * Engine objects are changed at once, while toolkit windows collect bits in pendingUpdate_ and
 * handle them after one posted message. Painting is separate: Invalidate grows dirtyRect_ and asks
 * for a repaint, and Update sends the paint message through ProcessMessage.
 */
#include <wx/app.h>

#include <cmath>

#include "helvar/IDropTarget.h"
#include "helvar/ModalClaim.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/RenderEngine.h"
#include "helvar/ui/ShellSteps.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "ui/dnd/DropTargetAdapter.h"
#include "ui/window/MessageNumbers.h"
#include "ui/window/ScaledSize.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

namespace {

// Copies the byte into all four channels, so the colour is dimmed together with the alpha: 128
// gives 0x80808080.
std::uint32_t Gray(std::uint8_t alpha) { return 0x01010101u * alpha; }

// x goes into the low 16 bits and y into the next 16. The cast to 16 bits keeps a negative x from
// spilling into y: (-1, 2) packs to 0x0002FFFF. Larger coordinates lose their upper bits.
LPARAM PackPoint(int x, int y) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                             (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

// A float that fits an int, truncated toward zero; anything else is 0 so
// that a wild translation cannot make the conversion undefined.
int Trunc(float value) {
  // Written as a negated "less than" so that NaN, for which every comparison is false, also ends
  // up here.
  if (!(std::fabs(value) < 2147483520.0f)) return 0;
  return static_cast<int>(value);
}

}  // namespace

// Starts with neither backing, as a 1 x 1 window whose size_, dirtyRect_ and canvas agree. upper_
// and lower_ point at the window itself, while the other links are null.
Window::Window()
    : position_{0, 0},
      size_{1, 1},
      dirtyRect_{0, 0, 1, 1},
      translate_{0, 0, 0},
      rotate_{0, 0, 0},
      scale_{1, 1, 1},
      parentOffset_{0, 0},
      screenPosition_{0, 0},
      position3D_{0, 0, 0},
      alpha_(255),
      dragKey_(0),
      pendingUpdate_(0),
      enabled_(true),
      destroyed_(false),
      transparent_(false),
      overlap_(false),
      orderZ_(0),
      renderOrder_(0),
      canvas_(Canvas::CreateInstance(Size{1, 1}, &HLV_MODULE)),
      scaleCanvas_(Canvas::CreateInstance(Size{0, 0}, &HLV_MODULE)),
      context_(nullptr),
      impl_(nullptr),
      parent_(nullptr),
      prev_(nullptr),
      next_(nullptr),
      child_(nullptr),
      upper_(this),
      lower_(this),
      contentView_(nullptr),
      hoverView_(nullptr),
      focusView_(nullptr),
      dropTarget_(nullptr),
      messageHandler_(nullptr),
      contextVisible_(false) {}

Window::~Window() {
  Cleanup();
  if (canvas_) canvas_->Release();
  if (scaleCanvas_) scaleCanvas_->Release();
}

// Must run after each change of position_, translate_ or parentOffset_. position3D_ keeps the
// fraction and leaves out the parent offset; screenPosition_ is whole pixels with it. Position 10,
// translation 2.7 and offset 5 give 12.7 and 17.
void Window::CalculatePosition() {
  position3D_ = Vector3T<float>{static_cast<float>(position_.x) + translate_.x,
                                static_cast<float>(position_.y) + translate_.y, translate_.z};
  screenPosition_ = Point{Trunc(position3D_.x) + parentOffset_.x, Trunc(position3D_.y) + parentOffset_.y};
}

// Depends on orderZ_, scale_.z and translate_.z, so a change of any of them needs a new call
// before the render node is reinserted. Order 3, scale 1 and depth 2.5 give 3 - 2 = 1.
void Window::CalculateRenderOrder() { renderOrder_ = orderZ_ - Trunc(scale_.z * translate_.z); }

Point& Window::ToClientPixel(Point& point) const {
  point.x = Trunc(static_cast<float>(point.x) - position3D_.x);
  point.y = Trunc(static_cast<float>(point.y) - position3D_.y);
  return point;
}

// Changes the caller's point, as ToClientPixel does. Both truncate, so a round trip can lose a
// pixel: with the window at 12.7, client 5 becomes screen 17, and 17 goes back to 4.
Point& Window::ToScreenPixel(Point& point) const {
  point.x = Trunc(static_cast<float>(point.x) + position3D_.x);
  point.y = Trunc(static_cast<float>(point.y) + position3D_.y);
  return point;
}

bool Window::IsShown() {
  if (impl_) return impl_->IsShown();
  // The engine's objects keep their flag to themselves; the window mirrors
  // what it last asked for.
  if (context_) return contextVisible_;
  return false;
}

bool Window::IsModal() { return impl_ && impl_->IsModalRunning(); }

HLVRESULT Window::Show(bool show) {
  if (IsShown() == show) return S_OK;
  if (impl_) {
    UpdateImplWindow();
    impl_->Show(show);
    // The toolkit window is asked for its real state, since the request alone does not prove that
    // it took effect.
    return impl_->IsShown() == show ? S_OK : E_FAIL;
  }
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!context_ || !engine) return E_FAIL;
  if (!engine->ShowObject(context_, show)) return E_FAIL;
  // Stored before the message goes out, so a handler that calls IsShown already gets the new
  // state.
  contextVisible_ = show;
  ProcessMessage(wm::kShowWindow, show ? 1 : 0, 0);
  return S_OK;
}

int Window::ShowModal() {
  if (!impl_) return E_FAIL;
  // The window may be destroyed from inside its own loop; it must outlive
  // the loop.
  AddRef();
  WindowImpl* impl = impl_;
  UpdateImplWindow();
  int result;
  {
    // The inner scope ends the claim before Release, which may destroy this window.
    ModalClaim claim(impl);
    result = impl->ShowModal();
  }
  Release();
  return result;
}

// Returns 1 when a running loop was told to end and 0 when there was none, so 1 is no error here.
HLVRESULT Window::EndModal(int code) {
  if (!impl_) return E_FAIL;
  if (!impl_->IsModalRunning()) return 0;
  impl_->EndModal(code);
  return 1;
}

HLVRESULT Window::Enable(bool enable) {
  if (enabled_ == enable) return S_OK;
  enabled_ = enable;
  if (impl_) {
    impl_->Enable(enable);
    if (impl_->IsEnabled() != enable) return E_FAIL;
  }
  return S_OK;
}

HLVRESULT Window::Raise() {
  if (impl_) {
    impl_->Raise();
    return S_OK;
  }
  if (context_) {
    ReinsertRenderNode();
    return S_OK;
  }
  return E_FAIL;
}

HLVRESULT Window::Focus() {
  if (impl_) {
    impl_->SetFocus();
    return S_OK;
  }
  ShellSteps* shell = GetShellSteps();
  if (context_ && shell) return shell->FocusLauncherWindow(this);
  return E_FAIL;
}

// Draws nothing: a null canvas is an invalid argument, and any other canvas gets a plain failure.
HLVRESULT Window::Update(Canvas* canvas, const Point&, std::uint8_t) { return canvas ? E_FAIL : E_INVALIDARG; }

HLVRESULT Window::Update() {
  if (dirtyRect_.IsEmpty()) return S_FALSE;
  return ProcessMessage(wm::kPaint, 0, 0);
}

// Asks for a repaint without touching dirtyRect_. Engine objects have no native window of their
// own, so the one that shows the whole scene is invalidated.
HLVRESULT Window::InvalidateHandle() {
  if (impl_) {
    impl_->InvalidateRect();
    return S_OK;
  }
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!context_ || !engine) return E_FAIL;
  if (wxWindow* target = engine->GetWindow()) InvalidateNativeWindow(target);
  return S_OK;
}

HLVRESULT Window::Invalidate() {
  dirtyRect_ = Rect{0, 0, size_.width, size_.height};
  return InvalidateHandle();
}

// Grows dirtyRect_ to the smallest rectangle around both: {0, 0, 10, 10} and {20, 5, 10, 10}
// become {0, 0, 30, 15}. An empty rect adds nothing but still asks for a repaint.
HLVRESULT Window::Invalidate(const Rect& rect) {
  if (!rect.IsEmpty()) {
    if (dirtyRect_.IsEmpty()) {
      dirtyRect_ = rect;
    } else {
      const std::int64_t left = std::min(dirtyRect_.x, rect.x);
      const std::int64_t top = std::min(dirtyRect_.y, rect.y);
      const std::int64_t right = std::max(dirtyRect_.Right(), rect.Right());
      const std::int64_t bottom = std::max(dirtyRect_.Bottom(), rect.Bottom());
      // The sides are subtracted in 64 bits and capped, because two far-apart rectangles can span
      // more than a 32-bit width holds.
      constexpr std::int64_t kMax = 0x7FFFFFFF;
      dirtyRect_ = Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                        static_cast<std::int32_t>(std::min(right - left, kMax)),
                        static_cast<std::int32_t>(std::min(bottom - top, kMax))};
    }
  }
  return InvalidateHandle();
}

HLVRESULT Window::Close(bool force) { return ProcessMessage(wm::kClose, force ? 1 : 0, 0); }

// Only the call that finds pendingUpdate_ at zero posts a message; later bits join the one under
// way. A move followed by an alpha change thus costs one message.
HLVRESULT Window::PostUpdate(std::uint8_t bits) {
  const bool posted = pendingUpdate_ != 0;
  pendingUpdate_ |= bits;
  if (posted) return S_OK;
  if (!impl_) return E_FAIL;
  impl_->PostUpdateMessage();
  return S_OK;
}

HLVRESULT Window::SetOrderZ(int level) {
  if (orderZ_ == level) return S_OK;
  orderZ_ = level;
  CalculateRenderOrder();
  if (impl_) return impl_->SetOrderZ(level) ? S_OK : E_FAIL;
  if (context_) ReinsertRenderNode();
  return S_OK;
}

// There is no early return for an unchanged value, so each call reaches the engine or PostUpdate.
HLVRESULT Window::SetAlpha(std::uint8_t alpha) {
  alpha_ = alpha;
  if (context_) {
    RenderEngine* engine = RenderEngine::GetInstance();
    return engine && engine->SetObjectColor(context_, Gray(alpha)) ? S_OK : E_FAIL;
  }
  return PostUpdate(UPDATE_ALPHA);
}

HLVRESULT Window::UpdateWindowPosition() {
  if (context_) {
    RenderEngine* engine = RenderEngine::GetInstance();
    const Vector position{position3D_.x, position3D_.y, position3D_.z};
    return engine && engine->SetObjectPosition(context_, position) ? S_OK : E_FAIL;
  }
  return PostUpdate(UPDATE_POSITION);
}

// Only engine objects can rotate; for a toolkit window the value stays in rotate_ and the caller
// gets E_FAIL.
HLVRESULT Window::UpdateWindowRotate() {
  if (!context_) return E_FAIL;
  RenderEngine* engine = RenderEngine::GetInstance();
  return engine && engine->SetObjectRotation(context_, rotate_) ? S_OK : E_FAIL;
}

HLVRESULT Window::UpdateWindowScale() {
  if (context_) {
    RenderEngine* engine = RenderEngine::GetInstance();
    return engine && engine->SetObjectScale(context_, scale_) ? S_OK : E_FAIL;
  }
  return PostUpdate(UPDATE_SCALE);
}

HLVRESULT Window::SetPosition(const Point& position) {
  if (position_ == position) return S_OK;
  position_ = position;
  CalculatePosition();
  const HLVRESULT result = UpdateWindowPosition();
  // Sent here only for engine objects, and with the plain position, without translation or parent
  // offset.
  if (context_) ProcessMessage(wm::kMove, 0, PackPoint(position.x, position.y));
  return result;
}

HLVRESULT Window::SetSize(const Size& size) {
  if (size.width <= 0 || size.height <= 0) return E_INVALIDARG;
  if (size_ == size) return S_OK;
  // The canvas is resized first, so that a failure leaves size_ and dirtyRect_ as they were.
  if (Failed(canvas_->SetSize(size))) return E_FAIL;
  size_ = size;
  dirtyRect_ = Rect{0, 0, size.width, size.height};
  HLVRESULT result = S_OK;
  if (context_) {
    // A failed replacement is only remembered in result: the new size stands, and the repaint
    // request and size message still follow.
    result = ReplaceContext() ? S_OK : E_FAIL;
  } else if (impl_) {
    // Sets the bits without posting a message. While they stand, PostUpdate posts none either.
    pendingUpdate_ = UPDATE_ALL;
  }
  InvalidateHandle();
  ProcessMessage(wm::kSize, 0, PackPoint(size.width, size.height));
  return result;
}

HLVRESULT Window::SetTranslate(const Vector3T<float>& translate) {
  if (translate_.x == translate.x && translate_.y == translate.y && translate_.z == translate.z) return S_OK;
  const bool depth = translate_.z != translate.z;
  translate_ = translate;
  CalculatePosition();
  // Only a change of depth can alter renderOrder_, so moves in x and y leave the render node in
  // place.
  if (depth) {
    CalculateRenderOrder();
    if (context_) ReinsertRenderNode();
  }
  return UpdateWindowPosition();
}

HLVRESULT Window::SetTranslateX(float x) { return SetTranslate(Vector3T<float>{x, translate_.y, translate_.z}); }
HLVRESULT Window::SetTranslateY(float y) { return SetTranslate(Vector3T<float>{translate_.x, y, translate_.z}); }
HLVRESULT Window::SetTranslateZ(float z) { return SetTranslate(Vector3T<float>{translate_.x, translate_.y, z}); }

HLVRESULT Window::SetRotate(const Vector3T<float>& rotate) {
  if (rotate_.x == rotate.x && rotate_.y == rotate.y && rotate_.z == rotate.z) return S_OK;
  rotate_ = rotate;
  return UpdateWindowRotate();
}

HLVRESULT Window::SetRotateX(float x) { return SetRotate(Vector3T<float>{x, rotate_.y, rotate_.z}); }
HLVRESULT Window::SetRotateY(float y) { return SetRotate(Vector3T<float>{rotate_.x, y, rotate_.z}); }
HLVRESULT Window::SetRotateZ(float z) { return SetRotate(Vector3T<float>{rotate_.x, rotate_.y, z}); }

HLVRESULT Window::SetScale(const Vector3T<float>& scale) {
  if (scale_.x == scale.x && scale_.y == scale.y && scale_.z == scale.z) return S_OK;
  const bool depth = scale_.z != scale.z;
  scale_ = scale;
  // The z scale multiplies the depth in renderOrder_: with order 0 and depth 10, going from scale
  // 1 to 2 moves it from -10 to -20.
  if (depth) {
    CalculateRenderOrder();
    if (context_) ReinsertRenderNode();
  }
  return UpdateWindowScale();
}

HLVRESULT Window::SetScaleX(float x) { return SetScale(Vector3T<float>{x, scale_.y, scale_.z}); }
HLVRESULT Window::SetScaleY(float y) { return SetScale(Vector3T<float>{scale_.x, y, scale_.z}); }
HLVRESULT Window::SetScaleZ(float z) { return SetScale(Vector3T<float>{scale_.x, scale_.y, z}); }

HLVRESULT Window::ScreenToClient(Point& point) {
  ToClientPixel(point);
  return E_FAIL;
}

HLVRESULT Window::ClientToScreen(Point& point) {
  ToScreenPixel(point);
  return E_FAIL;
}

HLVRESULT Window::SetContentView(View* view, bool destroyOld) {
  if (contentView_ == view) return S_OK;
  View* old = contentView_;
  // Cleared before the old view goes, so code that runs during its destruction finds no content
  // view instead of a dying one.
  contentView_ = nullptr;
  if (old) {
    if (destroyOld)
      old->Destroy();
    else
      old->Release();
  }
  if (view) {
    // The window holds its own reference, given back when the view is replaced, either through
    // Destroy or, if destroyOld is false, through Release.
    view->AddRef();
    contentView_ = view;
    view->SetRect(Rect{0, 0, size_.width, size_.height});
    view->SetHost(this);
  }
  return S_OK;
}

bool Window::IsDragging() { return DRAGGING == this; }

bool Window::IsCaptured() { return impl_ && impl_->HasCapture(); }

HLVRESULT Window::CaptureMouse() {
  if (impl_) {
    // wxWidgets stacks captures, so a second one would need a second release. Taking it only when
    // it is not held lets one ReleaseMouse undo any number of calls.
    if (!impl_->HasCapture()) impl_->CaptureMouse();
    return S_OK;
  }
  ShellSteps* shell = GetShellSteps();
  if (!context_ || !shell || !IsShown() || transparent_) return E_FAIL;
  return shell->CaptureLauncherWindow(this);
}

HLVRESULT Window::ReleaseMouse() {
  if (impl_) {
    if (impl_->HasCapture()) impl_->ReleaseMouse();
    return S_OK;
  }
  ShellSteps* shell = GetShellSteps();
  if (!context_ || !shell) return E_FAIL;
  return shell->CaptureLauncherWindow(nullptr);
}

// An engine object gets no call here; its flag takes effect where it is read, as in CaptureMouse,
// which refuses a transparent one.
HLVRESULT Window::Transparent(bool transparent) {
  if (transparent_ == transparent) return S_OK;
  transparent_ = transparent;
  if (impl_) impl_->SetClickThrough(transparent);
  return S_OK;
}

HLVRESULT Window::Overlap(bool overlap) {
  if (overlap_ == overlap) return S_OK;
  overlap_ = overlap;
  if (impl_) impl_->SetToolWindow(!overlap);
  return S_OK;
}

HLVRESULT Window::SetCursor(CURSOR::TYPE type) {
  if (!impl_) return context_ ? E_NOTIMPL : E_FAIL;
  return impl_->SetStockCursor(type) ? S_OK : E_FAIL;
}

HLVRESULT Window::SetDropTarget(IDropTarget* target) {
  // The new target is referenced before the old one is released: if both are the same object with
  // one reference, the count goes 1, 2, 1 and never reaches zero. SetMessageHandler relies on the
  // same order.
  if (target) target->AddRef();
  if (dropTarget_) dropTarget_->Release();
  dropTarget_ = target;
  // The toolkit window owns its adapter; one made later gets its own.
  if (impl_) impl_->SetDropTarget(CreateDropAdapter(impl_, target));
  return S_OK;
}

wxWindow* Window::GetHandle() {
  if (impl_) return impl_;
  RenderEngine* engine = RenderEngine::GetInstance();
  if (context_ && engine) return engine->GetWindow();
  return nullptr;
}

HLVRESULT Window::SetMessageHandler(IMessageHandler* handler) {
  if (handler) handler->AddRef();
  if (messageHandler_) messageHandler_->Release();
  messageHandler_ = handler;
  return S_OK;
}

// Flushes the display once for the whole batch, however many windows moved, and not at all if none
// did.
WindowMoveBatch::~WindowMoveBatch() {
  if (moved_) FlushDisplay();
}

// Moves the window at once and only marks the batch for the flush. position_ stays as it is: at
// position 100, an offset of -20 shows the window at 80. A null batch still moves the window;
// without a toolkit window nothing moves and null comes back.
WindowMoveBatch* Window::DeferWindowOffset(WindowMoveBatch* batch, const Point& offset) {
  if (!impl_) return nullptr;
  parentOffset_ = offset;
  CalculatePosition();
  impl_->MoveLayered(screenPosition_.x, screenPosition_.y);
  if (batch) batch->moved_ = true;
  return batch;
}

}  // namespace UI
}  // namespace Helvar
