/*
 * Checks that a test applies to a laid-out window, its scale, its picture on screen and the
 * toolkit's messages. The layout checks walk the tree of shown children and gather the faults as
 * text, so that one failure names them all. The desktop checks depend on environment variables:
 * without its variable the scale check fails, while the picture is just not taken. StderrCapture
 * sends standard error to a file for as long as it lives, and the text it collects can be searched
 * for toolkit warnings afterwards.
 */
#include "platform/window/tests/LayoutCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "platform/window/ToolkitScale.h"
#include "platform/window/tests/XSession.h"

namespace hlv::platform::testing {

namespace {

std::string Describe(wxWindow* window) {
  return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" +
         std::string(window->GetName().utf8_str()) + "\"";
}

std::string Describe(const wxRect& rect) {
  std::ostringstream text;
  text << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
  return text.str();
}

// Appends a line for each misplaced child and goes on into its own children. Top-level windows and
// hidden children are skipped with all they contain.
void Walk(wxWindow* parent, std::string& faults) {
  // A scrolled window's content moves under its view.
  if (dynamic_cast<wxScrollHelper*>(parent)) return;
  // Built from a size alone, so it starts at (0, 0), the origin that the children's rectangles are
  // measured from. In a client area of 200 x 100, a child at (150, 10) of 60 x 20 reaches x = 210
  // and is a fault.
  const wxRect client(parent->GetClientSize());
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    const wxRect place = child->GetRect();
    if (!client.Contains(place))
      faults += "\n  " + Describe(child) + " at " + Describe(place) + " outside " + Describe(parent) +
                "'s client area " + Describe(client);
    Walk(child, faults);
  }
}

// The height of a single-line field's text as the toolkit lays it out, with
// the theme's padding and border above and below it.
int FieldTextHeight(wxTextCtrl& field) {
  GtkWidget* entry = field.GetHandle();
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(entry)), nullptr, &logical);
  GtkStyleContext* style = gtk_widget_get_style_context(entry);
  // The theme may give each state its own padding and border, so both are read for the state the
  // field is in now.
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder padding{};
  GtkBorder border{};
  gtk_style_context_get_padding(style, state, &padding);
  gtk_style_context_get_border(style, state, &border);
  // A text 17 high with padding 4 and border 1 on each side needs 17 + 8 + 2 = 27 pixels.
  return logical.height + padding.top + padding.bottom + border.top + border.bottom;
}

// The widest a list's heading is drawn, in the fonts of the list and of
// its parts (the header is one of them).
int HeadingWidth(wxListCtrl& list, const wxString& heading) {
  int widest = 0;
  // Sets the window's own font on the DC explicitly, and keeps the largest width over all calls.
  const auto measure = [&](wxWindow& window) {
    wxClientDC dc(&window);
    dc.SetFont(window.GetFont());
    widest = std::max(widest, dc.GetTextExtent(heading).x);
  };
  measure(list);
  for (wxWindow* part : list.GetChildren()) measure(*part);
  return widest;
}

// A header draws its heading this far in from either side of the column.
constexpr int kHeadingMargin = 5;

// Unlike Walk, this goes into scrolled windows too: the sizes compared here do not depend on the
// scroll position.
void WalkText(wxWindow* parent, std::string& faults) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && field->IsSingleLine()) {
      const int needed = FieldTextHeight(*field);
      if (field->GetSize().y < needed)
        faults += "\n  " + Describe(child) + " is " + std::to_string(field->GetSize().y) +
                  " pixels tall, its text needs " + std::to_string(needed);
    }
    if (auto* list = dynamic_cast<wxListCtrl*>(child); list && list->InReportView()) {
      for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        // GetColumn fills in only what the mask asks for; without it the heading could come back
        // empty and any width would pass.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        // A heading 60 pixels wide needs a column of 60 + 2 * 5 = 70.
        const int needed = HeadingWidth(*list, item.GetText()) + 2 * kHeadingMargin;
        if (list->GetColumnWidth(column) < needed)
          faults += "\n  " + Describe(child) + "'s column \"" + std::string(item.GetText().utf8_str()) + "\" is " +
                    std::to_string(list->GetColumnWidth(column)) + " pixels wide, its heading needs " +
                    std::to_string(needed);
      }
    }
    WalkText(child, faults);
  }
}

// Indexes b by a's length, so the caller must first make sure that the sizes are equal.
std::size_t DifferingBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

}  // namespace

::testing::AssertionResult ChildrenInsideParents(wxWindow* top) {
  std::string faults;
  Walk(top, faults);
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "in " << Describe(top) << ":" << faults;
}

::testing::AssertionResult TextFitsItsControls(wxWindow* top) {
  std::string faults;
  WalkText(top, faults);
  if (faults.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "in " << Describe(top) << ":" << faults;
}

// The cast drops the fraction, as a test name may hold no dot: 2.0 gives "AtScale2". Two scales
// with the same whole part would get the same name, which GoogleTest refuses within one suite.
std::string ScaleCaseName(double scale) {
  if (scale == kDesktopScale) return "AtDesktopScale";
  return "AtScale" + std::to_string(static_cast<int>(scale));
}

::testing::AssertionResult FollowsTheDesktop(double factor) {
  const char* wanted_text = std::getenv("HLV_TEST_DESKTOP_FACTOR");
  if (!wanted_text) return ::testing::AssertionFailure() << "the case runs on scaled desktop rows only";
  const double wanted = std::atof(wanted_text);
  // 96 dpi counts as factor 1, so 144 dpi gives 1.5. The text may be off by 0.01, for a dpi that
  // was rounded, while the program's factor must match almost exactly.
  const double text = ToolkitTextDpi() / 96;
  if (std::fabs(factor - wanted) > 1e-6 || std::fabs(text - wanted) > 0.01)
    return ::testing::AssertionFailure() << "the desktop asks for " << wanted << ", the program's factor is " << factor
                                         << ", the toolkit's text is at " << text;
  return ::testing::AssertionSuccess();
}

void LeaveDesktopPicture(const wxWindow& window, const std::string& name) {
  const char* desktop = std::getenv("HLV_TEST_DESKTOP");
  if (!desktop) return;
  const ScreenBox area = WindowArea(window);
  // The toolkit paints on its own clock: taken once two looks agree but
  // for a blinking text cursor.
  Screenshot last;
  const bool settled = PollUntil(
      [&] {
        Screenshot now = TakeScreenshot(area.x, area.y, area.width, area.height);
        // The first look has nothing in last to match, so at least two are taken. The size test
        // comes before DifferingBytes, which relies on it. Up to one byte in a hundred may differ:
        // 600 in a picture of 60000.
        const bool alike = !now.rgb.empty() && now.rgb.size() == last.rgb.size() &&
                           DifferingBytes(now.rgb, last.rgb) <= now.rgb.size() / 100;
        last = std::move(now);
        return alike;
      },
      [] {
        Settle();
        PauseBriefly();
      },
      20);
  // An expectation rather than an assertion, so the picture is still saved when the window never
  // settled, to show what it looked like.
  EXPECT_TRUE(settled) << name << " never stopped changing";
  EXPECT_TRUE(CaptureScreen(TestOutputPath(name + "-" + desktop + ".png"), area.x, area.y, area.width, area.height))
      << name;
}

StderrCapture::StderrCapture() {
  // An array rather than a pointer to a literal, because mkstemp writes the chosen name into it.
  char name[] = "/tmp/hlv-stderr-XXXXXX";
  const int file = mkstemp(name);
  if (file < 0) {
    ADD_FAILURE() << "no file for standard error";
    return;
  }
  path_ = name;
  // Whatever is still buffered was written before the capture and must go to the old standard
  // error.
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  // Descriptor 2 now refers to the file as well and keeps it open.
  close(file);
}

StderrCapture::~StderrCapture() {
  // Nothing was redirected, so there is nothing to restore or remove.
  if (saved_ < 0) return;
  std::fflush(stderr);
  // Restored before the text is written out below; otherwise the text would land in the capture
  // file again instead of reaching the test's log.
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  const std::string text = Text();
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stderr);
  std::remove(path_.c_str());
}

std::string StderrCapture::Text() const {
  std::fflush(stderr);
  std::ostringstream text;
  // Opens the file anew by its path, so reading does not move the position that standard error
  // writes at. May be called repeatedly during the capture, each time returning everything since
  // its start; an empty file gives an empty string.
  text << std::ifstream(path_, std::ios::binary).rdbuf();
  return text.str();
}

::testing::AssertionResult NoToolkitComplaints(const std::string& text) {
  std::string complaints;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // GLib's messages carry the level followed by two asterisks, as in "Gtk-WARNING **"; wx's are
    // told by the word with a colon and a space. Other lines are ignored, so ordinary output on
    // standard error does not fail a test.
    const bool glib = line.find("CRITICAL **") != std::string::npos || line.find("WARNING **") != std::string::npos;
    const bool wx = line.find("Warning: ") != std::string::npos || line.find("Error: ") != std::string::npos;
    if (glib || wx) complaints += "\n  " + line;
  }
  if (complaints.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the toolkit complained:" << complaints;
}

}  // namespace hlv::platform::testing
