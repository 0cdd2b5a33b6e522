#pragma once
// What every dialog test asks of a layout: each shown control lies inside
// its parent's client area, and opening the window made the toolkit print
// no critical or warning (GTK's and GLib's go to standard error, where a
// control sized below its minimum is reported).
#include <string>

#include <gtest/gtest.h>

class wxWindow;

namespace hlv::platform::testing {

// Every shown window below `top` (not `top` itself) inside its parent's
// client area; the failure names each window that is not, with both sizes.
// The content of scrolled windows is left out: it may lie beyond the view.
::testing::AssertionResult ChildrenInsideParents(wxWindow* top);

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

}  // namespace hlv::platform::testing
