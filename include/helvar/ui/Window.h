#pragma once
// The framework's top-level window: one view tree drawn on one canvas,
// shown either as a layered window of its own (2D) or as a render object of
// the process's render engine (3D), switchable at run time. Windows form a
// tree (parent, siblings, children); 3D windows under one root also form a
// ring ordered for drawing. Window messages arrive from the layered window
// or, in 3D, from the launcher through ProcessMessage and become events for
// the views.
//
// Reference counted; Destroy queues a window and the idle handler frees it.
// The parent holds a reference on each attached child and each child one on
// its parent; the layered window holds one on its window. UI thread only.
#include <wx/string.h>
#include <wx/vector.h>

#include <cstdint>

#include "helvar/IMessageHandler.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/ViewHost.h"

class wxIdleEvent;
class wxWindow;

namespace Helvar {

class IDropTarget;

namespace UI {

class Canvas;
class RenderObject;
class View;
class Window;
class WindowImpl;

// The window-building step of Window::CreateInstance: the object with its
// canvases, not yet given a presentation. Internal.
Window* NewWindow(const Point& position, const Size& size, const wchar_t* name, MODULE* module);

// Mouse pointer shapes: the toolkit's stock cursor numbers.
namespace CURSOR {
enum TYPE : std::int32_t {
  DEFAULT = 0,
  ARROW = 1,
  HAND = 6,
  IBEAM = 7,
  SIZENESW = 18,
  SIZENS = 19,
  SIZENWSE = 20,
  SIZEWE = 21,
  SIZING = 22,
  WAIT = 24,
};
}

// Moves of several windows collected and sent to the display together
// (DeferWindowOffset); the display is flushed once, when it is destroyed.
class HELVAR_EXPORT WindowMoveBatch {
 public:
  WindowMoveBatch() = default;
  ~WindowMoveBatch();
  WindowMoveBatch(const WindowMoveBatch&) = delete;
  WindowMoveBatch& operator=(const WindowMoveBatch&) = delete;

 private:
  friend class Window;
  bool moved_ = false;
};

class HELVAR_EXPORT Window : public IUnknown, public IViewHost {
 public:
  static const OBJECT_INFO STATIC_OBJECT_INFO;

  // Private messages. From 0xBA00 up, messages bypass the message handler.
  enum MESSAGE : UINT {
    DRAG_START_MESSAGE = 0xB101,
    DRAG_STOP_MESSAGE = 0xB102,
    UPDATE_WINDOW_MESSAGE = 0xBC01,
  };
  // Bits of the 2D changes not yet applied.
  enum UPDATE : std::uint8_t { UPDATE_POSITION = 1, UPDATE_SCALE = 2, UPDATE_ALPHA = 4, UPDATE_ALL = 255 };

  // A hidden window with one reference, counted in the core's module and
  // traced in `module`'s context; each side of `size` at least 1. With a
  // parent it takes the parent's mode (a child of a 3D window is a render
  // object), else it is a layered window. Null when it cannot be made.
  static Window* CreateInstance(Window* parent, const Point& position, const Size& size, const wchar_t* name,
                                MODULE* module);

  // The idle handler that frees destroyed windows; the UI manager binds it
  // to the application object. Skips the event so other handlers run.
  static void HandleIdle(wxIdleEvent& event);

  // Answers HLV_ID_IUnknown and HLV_ID_IWindow.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override = 0;
  std::uint32_t Release() override = 0;

  // The window's own handling of a message (what a message handler calls
  // for the default); messages it does not consume go to the window
  // system's default procedure.
  virtual HLVRESULT HandleMessage(UINT message, WPARAM w, LPARAM l);
  // Routes a message: below 0xBA00 to the message handler when one is
  // set, else to HandleMessage.
  virtual HLVRESULT ProcessMessage(UINT message, WPARAM w, LPARAM l);
  virtual bool IsShown();
  virtual bool IsModal();
  virtual HLVRESULT Show(bool show);
  // The code given to EndModal, or -3 when the loop ended otherwise (the
  // window hidden or destroyed, a loop already running).
  virtual int ShowModal();
  // 1 when a modal loop was told to end, 0 when none ran.
  virtual HLVRESULT EndModal(int code);
  virtual HLVRESULT Enable(bool enable);
  virtual HLVRESULT Raise();
  virtual HLVRESULT Focus();
  // Not supported: E_FAIL for a canvas, E_INVALIDARG for null.
  virtual HLVRESULT Update(Canvas* canvas, const Point& position, std::uint8_t alpha);
  // Paints the dirty area now; S_FALSE when nothing is dirty.
  virtual HLVRESULT Update();
  // `rect` in client coordinates; joins the dirty area and asks for one
  // paint.
  HLVRESULT Invalidate(const Rect& rect) override;
  virtual HLVRESULT Invalidate();
  virtual HLVRESULT Close(bool force);
  // Marks the window and its subtree destroyed (each gets message 2),
  // queues it for the idle handler and drops the caller's reference. The
  // reference count left.
  virtual HLVRESULT Destroy();
  // Higher levels stay above lower ones; 0 is the normal level.
  virtual HLVRESULT SetOrderZ(int level);
  virtual HLVRESULT SetAlpha(std::uint8_t alpha);
  virtual HLVRESULT SetPosition(const Point& position);
  virtual HLVRESULT SetSize(const Size& size);
  virtual HLVRESULT SetTranslate(const Vector3T<float>& translate);
  virtual HLVRESULT SetTranslateX(float x);
  virtual HLVRESULT SetTranslateY(float y);
  virtual HLVRESULT SetTranslateZ(float z);
  // Only a render object turns; a layered window stores the angles and
  // answers E_FAIL.
  virtual HLVRESULT SetRotate(const Vector3T<float>& rotate);
  virtual HLVRESULT SetRotateX(float x);
  virtual HLVRESULT SetRotateY(float y);
  virtual HLVRESULT SetRotateZ(float z);
  // Scales the picture about its centre without resizing the window.
  virtual HLVRESULT SetScale(const Vector3T<float>& scale);
  virtual HLVRESULT SetScaleX(float x);
  virtual HLVRESULT SetScaleY(float y);
  virtual HLVRESULT SetScaleZ(float z);
  // Convert the point in place and answer E_FAIL (callers rely on both).
  virtual HLVRESULT ScreenToClient(Point& point);
  virtual HLVRESULT ClientToScreen(Point& point);
  // The window takes a reference on `view` (null: no content). The old
  // view is destroyed with `destroyOld`, else only released.
  virtual HLVRESULT SetContentView(View* view, bool destroyOld);
  // Moves the window under `parent` (null: top level) and into the
  // parent's mode. The window itself or one of its descendants is refused
  // with E_INVALIDARG.
  virtual HLVRESULT SetParent(Window* parent);
  virtual bool IsDragging();
  virtual bool IsCaptured();
  virtual HLVRESULT CaptureMouse();
  virtual HLVRESULT ReleaseMouse();
  // The window follows the mouse until StopDrag.
  virtual HLVRESULT StartDrag();
  virtual HLVRESULT StopDrag();
  // Mouse input passes through the window while on.
  virtual HLVRESULT Transparent(bool transparent);
  // A layered window shows on the task bar while on.
  virtual HLVRESULT Overlap(bool overlap);
  virtual HLVRESULT SetCursor(CURSOR::TYPE type);
  // The window keeps a reference on `target` (null: none).
  virtual HLVRESULT SetDropTarget(IDropTarget* target);
  // Borrowed: the layered window, or in 3D the engine's window; null
  // without either.
  virtual wxWindow* GetHandle();
  // The window keeps a reference on `handler` (null: none).
  virtual HLVRESULT SetMessageHandler(IMessageHandler* handler);
  virtual ~Window();

  // The view tree reports the view under the mouse and the focus here.
  HLVRESULT EnterView(View* view, const Point& point) override;
  HLVRESULT FocusView(View* view) override;

  // Switches this window and its subtree between a render object (true)
  // and a layered window. With `keepExisting` a 3D window keeps its render
  // object.
  HLVRESULT EnableRenderMode(bool render3D, bool keepExisting);
  // Places a layered window at its position plus `offset` inside `batch`.
  // The batch, or null without a layered window.
  WindowMoveBatch* DeferWindowOffset(WindowMoveBatch* batch, const Point& offset);

  bool IsEnabled() const { return enabled_; }
  bool IsDestroyed() const { return destroyed_; }
  int GetOrderZ() const { return orderZ_; }
  std::uint8_t GetAlpha() const { return alpha_; }
  HLVRESULT GetPosition(Point& position) const { position = position_; return S_OK; }
  HLVRESULT GetSize(Size& size) const { size = size_; return S_OK; }
  HLVRESULT GetRect(Rect& rect) const { rect = Rect{position_.x, position_.y, size_.width, size_.height}; return S_OK; }
  // The tree links are borrowed.
  View* GetContentView() const { return contentView_; }
  Window* GetParent() const { return parent_; }
  Window* GetNext() const { return next_; }
  Window* GetChild() const { return child_; }
  Window* GetUpper() const { return upper_; }
  Window* GetLower() const { return lower_; }
  bool IsTransparent() const { return transparent_; }
  std::uint8_t GetDragKey() const { return dragKey_; }
  // 1 lets the left button drag the window, 2 the right one; 0 none.
  HLVRESULT SetDragKey(std::uint8_t key) { dragKey_ = key; return S_OK; }
  // The layered window keeps the title it was made with.
  HLVRESULT SetName(const wchar_t* name) { name_ = name ? name : L""; return S_OK; }
  const Vector3T<float>& GetTranslate() const { return translate_; }
  const Vector3T<float>& GetRotate() const { return rotate_; }
  const Vector3T<float>& GetScale() const { return scale_; }
  HLVRESULT GetTranslate(Vector3T<float>& translate) const { translate = translate_; return S_OK; }
  HLVRESULT GetRotate(Vector3T<float>& rotate) const { rotate = rotate_; return S_OK; }
  HLVRESULT GetScale(Vector3T<float>& scale) const { scale = scale_; return S_OK; }
  // Borrowed; non-null exactly in 3D.
  RenderObject* GetContext() const { return context_; }
  // Borrowed; non-null exactly in 2D.
  WindowImpl* GetImplWindow() const { return impl_; }
  IDropTarget* GetDropTarget() const { return dropTarget_; }
  // The render ring's sort key.
  int GetRenderOrder() const { return renderOrder_; }
  // Where a layered window is drawn: the position moved by the
  // translation and the parent's offset.
  Point GetScreenPosition() const { return screenPosition_; }
  HLVRESULT OnCreate(MODULE*, IUnknown*, const UID&, void**) { return S_OK; }

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

 protected:
  Window();

 private:
  friend Window* NewWindow(const Point& position, const Size& size, const wchar_t* name, MODULE* module);

  Point& ToClientPixel(Point& point) const;
  Point& ToScreenPixel(Point& point) const;

  // position3D, screenPosition and renderOrder from the stored values.
  void CalculatePosition();
  void CalculateRenderOrder();
  bool IsRender3D() const { return context_ != nullptr; }
  // The pending-change bits and the one update message per batch.
  HLVRESULT PostUpdate(std::uint8_t bits);
  HLVRESULT UpdateWindowPosition();
  HLVRESULT UpdateWindowRotate();
  HLVRESULT UpdateWindowScale();
  // Applies the pending 2D changes to the layered window.
  bool UpdateImplWindow();
  // Builds the presentation of the mode: a layered window or a render
  // object.
  bool Initial(bool render3D);
  bool InitialImpl(bool hadObject, bool objectVisible);
  bool InitialContext();
  // A render object of the current size in place of the old one, with its
  // state.
  bool ReplaceContext();
  // The second half of SetParent and EnableRenderMode.
  HLVRESULT ChangeMode(bool render3D, bool keepExisting);
  void InsertRenderNode(Window* anchor);
  void RemoveRenderNode();
  void ReinsertRenderNode();
  bool IsAncestorOrSelf(const Window* window) const;
  void UnlinkFromParent();
  void LinkToParent(Window* parent);
  void MarkDestroyed();
  static void DoDestroy(Window* window);
  void Cleanup();
  void DestroyImpl();
  HLVRESULT Paint();
  HLVRESULT DefaultProc(UINT message, WPARAM w, LPARAM l);
  HLVRESULT HandleMouse(UINT message, WPARAM w, LPARAM l);
  void HandleDrag(UINT message, WPARAM w, LPARAM l);
  HLVRESULT InvalidateHandle();

  Point position_;
  Size size_;
  Rect dirtyRect_;
  wxString name_;
  Vector3T<float> translate_;
  Vector3T<float> rotate_;
  Vector3T<float> scale_;
  Point parentOffset_;
  Point screenPosition_;
  Vector3T<float> position3D_;
  std::uint8_t alpha_;
  std::uint8_t dragKey_;
  std::uint8_t pendingUpdate_;
  bool enabled_;
  bool destroyed_;
  bool transparent_;
  bool overlap_;
  std::int32_t orderZ_;
  std::int32_t renderOrder_;
  Canvas* canvas_;
  Canvas* scaleCanvas_;
  RenderObject* context_;
  WindowImpl* impl_;
  Window* parent_;
  Window* prev_;
  Window* next_;
  Window* child_;
  Window* upper_;
  Window* lower_;
  View* contentView_;
  View* hoverView_;
  View* focusView_;
  IDropTarget* dropTarget_;
  IMessageHandler* messageHandler_;
  // The visibility last given to the render object.
  bool contextVisible_;

  // The window being dragged (one for the process), and the mouse's
  // screen position minus the window's position when it started.
  static Window* DRAGGING;
  static Point DRAG_POS;
  // Destroyed windows waiting for the idle handler; one reference each.
  static wxVector<Window*> DESTROYING;
};

}  // namespace UI
}  // namespace Helvar
