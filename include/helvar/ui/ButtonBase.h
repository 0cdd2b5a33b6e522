#pragma once
// The base of every clickable widget: owns one aggregated View, receives
// its events, keeps a five-valued state, redraws on state changes, plays
// the click sound and sends a command (273) to the parent view when a press
// is released over it. Subclasses paint in OnDraw and supply the reference
// count (with UnknownImpl). UI thread only.
#include <cstdint>

#include <wx/string.h>

#include "helvar/Event.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

class Canvas;
class View;

class HELVAR_EXPORT ButtonBase : public IEventHandler {
 public:
  enum STATE : std::int32_t { NORMAL = 0, HOVER = 1, PRESSED = 2, SELECTED = 3, EDITING = 4 };

  // HLV_ID_IUnknown and HLV_ID_IEventHandler: the button; HLV_ID_IView:
  // its view.
  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  HLVRESULT HandleEvent(Event& event) override;
  // Tears the view down and consumes the creator's reference (the view's
  // parent and the view's own hold on its handler go with it); without a
  // view, releases the button. An owner that let go of its reference after
  // adding the view leaves the tear-down to the parent instead.
  virtual HLVRESULT Destroy();
  // Paints the current state into `area` (the view's coordinates).
  virtual void OnDraw(Canvas& canvas, const Rect& area, std::uint8_t alpha) = 0;
  // May the button enter (true) or leave (false) the selected state?
  virtual bool OnSelect(bool select) = 0;
  virtual bool OnEdit(bool edit) = 0;
  virtual ~ButtonBase();

  // Borrowed; null until Create succeeded.
  View* GetView() const { return view_; }
  STATE GetState() const { return state_; }
  bool IsFreezing() const { return freezing_; }

  HLVRESULT Hover(bool on);
  HLVRESULT Select(bool on);
  HLVRESULT Edit(bool on);
  // While frozen, state changes do not redraw; unfreezing redraws once.
  HLVRESULT Freeze(bool on);
  // Records the state even without a view (then E_FAIL).
  HLVRESULT SetState(STATE state);
  // Null or empty removes the tooltip.
  HLVRESULT SetToolTip(const wchar_t* text);

  ButtonBase(const ButtonBase&) = delete;
  ButtonBase& operator=(const ButtonBase&) = delete;

 protected:
  ButtonBase();
  // Makes the view, aggregated with this button (the caller adds it to a
  // parent). False when no view could be made.
  bool Create(const Rect& rect, const wchar_t* name, int id, MODULE* module);

 private:
  HLVRESULT Redraw();
  void SendCommand();
  void ShowToolTip(const wxString& text);

  STATE state_;
  bool freezing_;
  bool inCommand_;
  IUnknown* inner_;  // the view's inner unknown, one reference
  View* view_;       // lives as long as inner_
  wxString* tooltip_;
};

}  // namespace UI
}  // namespace Helvar
