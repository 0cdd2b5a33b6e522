// A dialog answered from beside its modal loop while other windows come and
// go on the display, as the boxes of a test's earlier rows do.
// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <atomic>
#include <deque>
#include <thread>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "platform/window/tests/DialogAnswer.h"

namespace hlv::platform::testing {
namespace {

// Makes and maps windows on a connection of its own as fast as the server
// takes them, each destroyed a few dozen windows later, until it is
// destroyed: a search that walks the window tree meanwhile keeps meeting
// windows that are gone.
class WindowChurn {
 public:
  WindowChurn()
      : thread_([this] {
          Display* display = XOpenDisplay(nullptr);
          if (!display) return;
          std::deque<::Window> living;
          while (!stop_) {
            const ::Window window =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
            XStoreName(display, window, "churn");
            XMapWindow(display, window);
            living.push_back(window);
            if (living.size() > 40) {
              XDestroyWindow(display, living.front());
              living.pop_front();
            }
            XSync(display, False);
            ++made_;
          }
          XCloseDisplay(display);
        }) {}
  ~WindowChurn() {
    stop_ = true;
    thread_.join();
  }
  long Made() const { return made_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> made_{0};
  std::thread thread_;
};

// A box with a name field, OK as its default button, that ends itself with
// wxID_ABORT when nobody answered it within `seconds`: an unanswered box
// fails its row instead of hanging the test.
class NameBox : public wxDialog {
 public:
  explicit NameBox(const wxString& title, int seconds) : wxDialog(nullptr, wxID_ANY, title), deadline_(this) {
    field = new wxTextCtrl(this, wxID_ANY, "old name");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(field, 0, wxEXPAND | wxALL, 8);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    field->SetFocus();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndModal(wxID_ABORT); });
    deadline_.StartOnce(seconds * 1000);
  }
  wxTextCtrl* field;

 private:
  wxTimer deadline_;
};

TEST(DialogAnswerTest, AnswersEachBoxWhileOtherWindowsComeAndGo) {
  WindowChurn churn;
  {
    NameBox box("Name It", 20);
    DialogAnswer answer("Name It", "Escape");
    EXPECT_EQ(box.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(box.field->GetValue(), "old name");
  }
  {
    NameBox box("Name It", 20);
    DialogAnswer answer("Name It", {{"key", "ctrl+a"}, {"type", "new name"}, {"key", "Return"}});
    EXPECT_EQ(box.ShowModal(), wxID_OK);
    EXPECT_EQ(box.field->GetValue(), "new name");
  }
  EXPECT_GT(churn.Made(), 0) << "windows came and went meanwhile";
}

}  // namespace
}  // namespace hlv::platform::testing
