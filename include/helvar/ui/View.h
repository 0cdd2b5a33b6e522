#pragma once
// A node of the retained tree of rectangles that fills a window: position
// and size in the parent's coordinates, a float translation, an alpha, a
// background colour, an optional drawable, show and enable flags, a scroll
// position and range, children in layers and event handlers bound by type.
// Paint and mouse events travel down from the window, repaints travel up.
// Widgets attach behaviour as event handlers; they do not subclass.
//
// References run both ways (parent <-> child, child -> host); RemoveView,
// ClearView, Destroy and DoDestroy break the cycles. Reference counted and
// aggregatable; UI thread only.
#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>

#include "helvar/Event.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/ViewHost.h"

namespace Helvar {
namespace UI {

class Canvas;

namespace SCROLL {
enum DIRECT : std::int32_t { HORIZONTAL = 1, VERTICAL = 2, BOTH = 3 };
}

class HELVAR_EXPORT View : public IEventHandler {
 public:
  static const OBJECT_INFO STATIC_OBJECT_INFO;

  // A shown, enabled view with `rect`, counted in the core's module and
  // traced in `module`'s context. Without `outer`: the view with one
  // reference. With `outer`: *outer names the controlling object on entry
  // and receives the view's inner unknown (one reference, the caller's) on
  // return; the view's reference counting goes to the controlling object
  // and the returned pointer borrows the inner unknown's reference. Null
  // when memory runs out.
  static View* CreateInstance(const Rect& rect, const wchar_t* name, int id, IUnknown** outer, MODULE* module);

  // Answers HLV_ID_IUnknown and HLV_ID_IView.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;

  // The default behaviour; an own handler chains to it.
  HLVRESULT HandleEvent(Event& event) override;
  // False without a host; else this view and every ancestor are shown.
  virtual bool IsVisible() const;
  virtual bool IsEnabled() const;
  virtual HLVRESULT Show(bool show);
  virtual HLVRESULT Enable(bool enable);
  // `rect` in this view's own coordinates; E_FAIL without a host.
  virtual HLVRESULT Invalidate(const Rect& rect);
  virtual HLVRESULT Invalidate();
  // Repaints the view's area, tears the subtree down and consumes one
  // reference (the creator's, or the parent's when the creator let go).
  virtual HLVRESULT Destroy();
  // The visual position plus those of every ancestor.
  virtual HLVRESULT GetHostPosition(Point& position) const;
  virtual HLVRESULT SetBackground(Color color);
  // Keeps a shared copy of the pixels.
  virtual HLVRESULT SetDrawable(const Bitmap& drawable);
  virtual HLVRESULT SetAlpha(std::uint8_t alpha);
  virtual HLVRESULT SetPosition(const Point& position);
  virtual HLVRESULT SetSize(const Size& size);
  virtual HLVRESULT SetRect(const Rect& rect);
  virtual HLVRESULT SetTranslate(const Vector2T<float>& translate);
  virtual HLVRESULT SetTranslateX(float x);
  virtual HLVRESULT SetTranslateY(float y);
  // Paints `area` (own coordinates) of the subtree with the view's origin
  // at the canvas's current offset.
  virtual HLVRESULT Draw(Canvas* canvas, const Rect& area, bool erase);
  // The scroll operations only announce (events 276 and 277); the handler
  // that scrolls stores the new position with SetScrollPosition.
  virtual HLVRESULT ScrollTo(const Point& position);
  virtual HLVRESULT ScrollBy(int dx, int dy);
  virtual HLVRESULT ScrollLine(int count);
  virtual HLVRESULT ScrollPage(int count);
  virtual HLVRESULT SetScrollRange(const Size& range);
  // Borrowed (no reference taken); null past the end of the layer.
  virtual View* GetView(unsigned index, int layer) const;
  // The view under `point` (own coordinates), at most `depth` levels down
  // (0xFFFFFFFF: any depth); right and bottom edges count as inside.
  // Borrowed.
  virtual View* FindView(const Point& point, unsigned depth, bool visibleOnly) const;
  // Appends `child` to `layer` (moving it from any old parent). The view
  // itself or one of its ancestors is refused with E_INVALIDARG.
  virtual HLVRESULT AddView(View* child, int layer);
  virtual HLVRESULT RemoveView(View* child);
  virtual HLVRESULT ClearView();
  // Bound handlers of the type, then those bound to -1, then the own
  // handler or else HandleEvent. Types from 0xA000 up go straight to
  // HandleEvent. 0: handled.
  virtual HLVRESULT ProcessEvent(Event& event);
  // -1 binds every type below 0xA000; a handler bound twice is called twice.
  virtual HLVRESULT BindEvent(IEventHandler* handler, std::int32_t type);
  virtual HLVRESULT UnbindEvent(IEventHandler* handler, std::int32_t type);
  virtual ~View();

  int GetID() const { return id_; }
  std::uint8_t GetAlpha() const { return alpha_; }
  // Borrowed.
  View* GetParent() const { return parent_; }
  IViewHost* GetHost() const { return host_; }
  bool IsShown() const { return (flags_ & SHOWN) != 0; }
  HLVRESULT GetPosition(Point& position) const { position = Point{rect_.x, rect_.y}; return S_OK; }
  HLVRESULT GetSize(Size& size) const { size = Size{rect_.width, rect_.height}; return S_OK; }
  HLVRESULT GetRect(Rect& rect) const { rect = rect_; return S_OK; }
  HLVRESULT GetTranslate(Vector2T<float>& translate) const { translate = translate_; return S_OK; }
  HLVRESULT GetScrollPosition(Point& position) const { position = scrollPosition_; return S_OK; }
  HLVRESULT GetScrollRange(Size& range) const { range = scrollRange_; return S_OK; }
  const Rect& GetVisualRect() const { return visualRect_; }
  HLVRESULT SetName(const wchar_t* name);
  bool IsScrollable(SCROLL::DIRECT direct) const;
  // Each coordinate is stored only when it does not exceed its range.
  HLVRESULT SetScrollPosition(const Point& position);
  // Null clears; the view holds one reference.
  HLVRESULT SetEventHandler(IEventHandler* handler);
  unsigned GetViewCount(int layer) const;
  // True for null, this view and any descendant.
  bool ExistView(const View* view) const;
  // Sets the host of the whole subtree (null allowed); no repaint.
  HLVRESULT SetHost(IViewHost* host);
  // The recursive tear-down; consumes one reference.
  HLVRESULT DoDestroy();
  HLVRESULT OnCreate(MODULE* requester, IUnknown* outer, const UID& iid, void** out);

  View(const View&) = delete;
  View& operator=(const View&) = delete;

 protected:
  View();
  View(const Rect& rect, const wchar_t* name, int id);

 private:
  enum FLAG : std::uint32_t { SHOWN = 1u << 0, ENABLED = 1u << 1 };

  struct Binding {
    IEventHandler* handler;
    std::uint64_t serial;  // tells a live entry from one removed during a dispatch
  };

  HLVRESULT Dispatch(Event& event);
  // Calls the handlers of one list from a counted snapshot; true when one
  // took the event.
  bool CallBindings(std::int32_t type, Event& event);
  bool IsBound(std::int32_t type, std::uint64_t serial) const;
  HLVRESULT Paint(PaintEvent& event);
  HLVRESULT RouteMouse(MouseEvent& event);
  // Prepares `event` (in this view's coordinates) for `child`; false when
  // the child does not take it. Changes nothing when false.
  static bool FilterEvent(const View& child, Event& event);
  View* FindViewLocal(const Point& point, unsigned depth, bool visibleOnly) const;
  HLVRESULT SetRect(const Point& position, const Size& size);
  HLVRESULT SetTranslate(float x, float y);
  HLVRESULT SetFlag(FLAG flag, bool on, std::int32_t eventType);
  HLVRESULT SendScroll(std::int32_t type, std::uint32_t request, std::int32_t value);
  // One line or page event, vertical when there is a vertical range.
  HLVRESULT ScrollSteps(int count, std::uint32_t down, std::uint32_t up);
  // Ancestors' visual positions summed (the parent's coordinates -> host's).
  Point AncestorOffset() const;
  bool IsAncestorOrSelf(const View* view) const;
  // Detaches a child that has already left the layer map.
  static void Orphan(View* child);
  void Cleanup();

  std::uint32_t flags_;
  Rect rect_;
  Rect visualRect_;
  Vector2T<float> translate_;
  Color background_;
  std::uint8_t alpha_;
  Point scrollPosition_;
  Size scrollRange_;
  int id_;
  wxString name_;
  Bitmap drawable_;
  IViewHost* host_;
  View* parent_;
  std::map<std::int32_t, std::vector<View*>> children_;
  std::map<std::int32_t, std::vector<Binding>> bindings_;
  IEventHandler* handler_;
  std::uint64_t nextSerial_;
};

}  // namespace UI
}  // namespace Helvar
