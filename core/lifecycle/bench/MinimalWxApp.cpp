// The reference for start-up time: a wx application that opens one frame
// and closes it as soon as the event loop is idle. With --stay it keeps the
// frame open (the reference for a program at rest).
#include <wx/app.h>
#include <wx/frame.h>

namespace {

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal");
    frame->Show();
    if (argc < 2 || wxString(argv[1]) != "--stay") CallAfter([frame] { frame->Close(true); });
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(MinimalApp);
