// The reference for start-up time: a wx application that opens one frame
// and closes it as soon as the event loop is idle.
#include <wx/app.h>
#include <wx/frame.h>

namespace {

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal");
    frame->Show();
    CallAfter([frame] { frame->Close(true); });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(MinimalApp);
