#pragma once
// What every dialog test asks of a layout: each shown control lies inside
// its parent's client area, and opening the window made the toolkit print
// no critical or warning (GTK's and GLib's go to standard error, where a
// control sized below its minimum is reported). A layout case runs at a
// pinned factor, or on a scaled desktop (rows registered with DESKTOPS in
// cmake/HlvHelpers.cmake) at the factor the program computes.
#include <string>

#include <gtest/gtest.h>

class wxWindow;

namespace hlv::platform::testing {

// Every shown window below `top` (not `top` itself) inside its parent's
// client area; the failure names each window that is not, with both sizes.
// The content of scrolled windows is left out: it may lie beyond the view.
::testing::AssertionResult ChildrenInsideParents(wxWindow* top);

// Every shown single-line text control below `top` at least as tall as its
// text with the theme's frame, and every column of a report list at least
// as wide as its heading; the failure names each that is not.
::testing::AssertionResult TextFitsItsControls(wxWindow* top);

// While one lives, what the process writes to standard error goes to a
// file; the destructor puts it back on the real standard error, so that
// the test log still shows it.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  // What was written so far.
  std::string Text() const;
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

 private:
  std::string path_;
  int saved_ = -1;
};

// The lines of `text` in which GLib reports a critical or a warning
// ("Gtk-CRITICAL **", "GLib-GObject-WARNING **", ...), or toolkit logs a
// warning; success when there are none.
::testing::AssertionResult NoToolkitComplaints(const std::string& text);

// The scale of a layout case that keeps the factor the program computed.
inline constexpr double kDesktopScale = 0;

// "AtScale1", "AtScale2", "AtDesktopScale": the end of a layout case's name.
std::string ScaleCaseName(double scale);

// On a scaled desktop row, `factor` (the program's) is the one the row's
// desktop asks for (HLV_TEST_DESKTOP_FACTOR), and the toolkit draws its text
// at that factor too, so that the fixed sizes and the text agree.
::testing::AssertionResult FollowsTheDesktop(double factor);

// On a scaled desktop row, a picture of `window` in the test-output folder
// as "<name>-<desktop>.png", for a developer to look at.
void LeaveDesktopPicture(const wxWindow& window, const std::string& name);

}  // namespace hlv::platform::testing
