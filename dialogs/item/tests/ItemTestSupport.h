#pragma once
// What the item dialog's tests share: the fixture theme, clicks at a
// control's place on the screen, and steps run inside a modal loop.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "helvar/api/IconShopConfig.h"

namespace Helvar::testing {

// The fixture theme written by make_fixture_theme.py into a fresh folder
// (removed again with the object), and a config over it: backgrounds of
// 48 x 40 (normal), 40 x 40 (hover) and 36 x 36 (press) in plain colours,
// default icons of 8 x 8, icons shrunk into 24 x 24, offset (2, -1).
struct FixtureTheme {
  FixtureTheme();
  ~FixtureTheme();
  std::string root;
  IconShopConfig config;
};

// Premultiplied 0xAARRGGBB of a composite's pixel, counted from the top.
std::uint32_t PixelAt(const UI::Bitmap& bitmap, int x, int y);

// The window of that name under `parent` (its own name included), as T.
template <typename T>
T* Named(wxWindow* parent, const wxString& name) {
  return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
}

// Moves the pointer to the middle of `window` on the screen and clicks
// (button 1 unless told), or double-clicks.
void ClickOn(wxWindow* window, int button = 1);
void ClickAt(wxWindow* window, const wxPoint& at);
void DoubleClickOn(wxWindow* window, const wxPoint& offset);
// Moves the pointer to a point of `window` (its own coordinates).
void PointerTo(wxWindow* window, const wxPoint& at);

// Runs steps, in order, inside the next modal loop (or any loop the test
// turns): each is tried every 50 ms until it returns true. A step that does
// not hold within 20 s fails the test and ends every modal dialog.
class LoopSteps : public wxTimer {
 public:
  explicit LoopSteps(std::deque<std::function<bool()>> steps);
  bool Done() const { return steps_.empty(); }
  void Notify() override;

 private:
  std::deque<std::function<bool()>> steps_;
  std::chrono::steady_clock::time_point stepStart_;
};

// A step that clicks `window` until `effect` holds (a click at most every
// 1.5 s, so that a slow answer is not taken for a lost click).
std::function<bool()> ClickUntil(std::function<wxWindow*()> window, std::function<bool()> effect);

// A step that clicks item `index` of the list until it is selected.
std::function<bool()> SelectListItem(std::function<wxListCtrl*()> list, long index);

// One turn of the toolkit's loop: what is queued handled, then a short pause.
void Turn();

// Turns the toolkit's loop until `done` holds (at most 20 s).
bool TurnUntil(const std::function<bool()>& done);

}  // namespace Helvar::testing
