/*
 * Turns the mouse and paint events of an aggregated view into button states, redraws and a command
 * event for the parent view. HandleEvent is the entry point: derived classes supply the drawing
 * through OnDraw and approve changes through OnSelect and OnEdit. State order matters, because
 * hover and press act only below SELECTED. Create must succeed before events are handled.
 */
#include "helvar/ui/ButtonBase.h"

#include "helvar/Identifiers.h"
#include "helvar/SoundManager.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/CommandEvent.h"
#include "helvar/ui/ToolTipHost.h"
#include "helvar/ui/View.h"
#include "ui/view/Hold.h"

namespace Helvar {
namespace UI {
namespace {

constexpr std::int32_t LBUTTON_UP = 514;

}  // namespace

ButtonBase::ButtonBase()
    : state_(NORMAL), freezing_(false), inCommand_(false), inner_(nullptr), view_(nullptr), tooltip_(nullptr) {}

ButtonBase::~ButtonBase() {
  if (IUnknown* inner = inner_) {
    // Cleared before the release, so a QueryInterface call made during it no longer forwards to
    // the inner object.
    inner_ = nullptr;
    view_ = nullptr;
    inner->Release();
  }
  delete tooltip_;
}

bool ButtonBase::Create(const Rect& rect, const wchar_t* name, int id, MODULE* module) {
  IUnknown* inner = this;
  View* view = View::CreateInstance(rect, name, id, &inner, module);
  if (!view) return false;
  inner_ = inner;
  view_ = view;
  view_->SetEventHandler(this);
  return true;
}

HLVRESULT ButtonBase::QueryInterface(const UID& iid, void** out) {
  if (iid == HLV_ID_IView && inner_) return inner_->QueryInterface(iid, out);
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IEventHandler*>(this)},
                                {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)}});
}

HLVRESULT ButtonBase::Destroy() {
  if (view_) return view_->Destroy();
  return static_cast<HLVRESULT>(Release());
}

HLVRESULT ButtonBase::Redraw() {
  // Skipped redraws still count as success; Freeze(false) or the end of the click handling makes
  // up for them with one repaint.
  if (freezing_ || inCommand_) return S_OK;
  return view_->Invalidate();
}

HLVRESULT ButtonBase::Hover(bool on) {
  if (!view_) return E_FAIL;
  const STATE wanted = on ? HOVER : NORMAL;
  if (state_ >= SELECTED || state_ == wanted) return S_OK;
  state_ = wanted;
  Redraw();
  return S_OK;
}

HLVRESULT ButtonBase::Select(bool on) {
  // Select(false) on a hovered button compares false with false and leaves the hover state alone.
  if ((state_ == SELECTED) == on) return S_OK;
  if (!view_ || !OnSelect(on)) return E_FAIL;
  state_ = on ? SELECTED : NORMAL;
  return Redraw();
}

HLVRESULT ButtonBase::Edit(bool on) {
  if ((state_ == EDITING) == on) return S_OK;
  if (!view_ || !OnEdit(on)) return E_FAIL;
  state_ = on ? EDITING : NORMAL;
  return Redraw();
}

HLVRESULT ButtonBase::Freeze(bool on) {
  if (freezing_ == on) return S_OK;
  freezing_ = on;
  if (!on && view_ && !inCommand_) return view_->Invalidate();
  return S_OK;
}

HLVRESULT ButtonBase::SetState(STATE state) {
  if (state_ == state) return S_OK;
  state_ = state;
  if (!view_) return E_FAIL;
  return Redraw();
}

HLVRESULT ButtonBase::SetToolTip(const wchar_t* text) {
  if (!tooltip_) tooltip_ = new wxString;
  *tooltip_ = text ? text : L"";
  // An empty text is stored as a null pointer, so HandleEvent needs to test only the pointer.
  if (tooltip_->empty()) {
    delete tooltip_;
    tooltip_ = nullptr;
  }
  return S_OK;
}

void ButtonBase::ShowToolTip(const wxString& text) {
  IViewHost* host = view_->GetHost();
  IToolTipHost* tooltips = GetToolTipHost();
  if (host && tooltips) tooltips->SetToolTip(*host, text);
}

void ButtonBase::SendCommand() {
  View* parent = view_->GetParent();
  if (!parent) return;
  // The command handler may remove the parent, which must outlive ProcessEvent.
  Hold<View> held(parent);
  CommandEvent command(view_, view_->GetID());
  inCommand_ = true;
  parent->ProcessEvent(command);
  inCommand_ = false;
}

HLVRESULT ButtonBase::HandleEvent(Event& event) {
  if (!view_) return E_FAIL;
  // A command handler or a sound may drop the last other reference.
  Hold<IEventHandler> self(this);
  if (event.type == VIEW_EVENT::PAINT && event.size >= sizeof(PaintEvent)) {
    auto& paint = static_cast<PaintEvent&>(event);
    // The two alphas multiply: 128 and 128 give 16384 / 255 = 64.
    if (Canvas* canvas = paint.GetCanvas()) OnDraw(*canvas, paint.rect, view_->GetAlpha() * paint.alpha / 255);
    return view_->HandleEvent(event);
  }
  const HLVRESULT result = view_->HandleEvent(event);
  switch (event.type) {
    case VIEW_EVENT::LBUTTON_DOWN:
      if (SoundManager* sounds = SoundManager::GetInstance()) sounds->Play(SOUND::ButtonClick);
      if (state_ < SELECTED) {
        state_ = PRESSED;
        Redraw();
      }
      break;
    case LBUTTON_UP:
      if (state_ >= SELECTED) break;
      // Leaving the button resets PRESSED, so a press released outside sends no command. HOVER is
      // set before sending, so a state chosen by the command handler is not overwritten.
      if (state_ == PRESSED) {
        state_ = HOVER;
        SendCommand();
      }
      Redraw();
      break;
    case VIEW_EVENT::MOUSE_ENTER:
      if (state_ < SELECTED) {
        state_ = HOVER;
        Redraw();
      }
      if (tooltip_) ShowToolTip(*tooltip_);
      break;
    case EVENT::MOUSE_LEAVE:
      if (state_ < SELECTED) {
        state_ = NORMAL;
        Redraw();
      }
      // Sent even without a tooltip_, so a text removed while the pointer was inside disappears
      // too.
      ShowToolTip(wxString());
      break;
    default:
      break;
  }
  return result;
}

}  // namespace UI
}  // namespace Helvar
