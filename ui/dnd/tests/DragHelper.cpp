// Another program dragging: shows a window at (100, 400) and, when pressed,
// drags what its arguments say with the program's drag loop.
//   drag_helper files PATH...   a file list
//   drag_helper text TEXT       text
//   drag_helper item            a launcher item, under this process's nonce
// Prints the drag loop's answer and exits.
#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/frame.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/DragDrop.h"

namespace {

class HelperApp : public wxApp {
 public:
  bool OnInit() override {
    using namespace Helvar;
    if (argc < 2) return false;
    data_ = UI::CreateDataObject();
    const wxString kind = argv[1];
    if (kind == "files") {
      wxArrayString paths;
      for (int i = 2; i < argc; ++i) paths.push_back(argv[i]);
      UI::SetFileDropBlock(data_, paths);
    } else if (kind == "text" && argc > 2) {
      UI::SetTextBlock(data_, argv[2]);
    } else if (kind == "item") {
      char item[8] = {9, 9, 9, 9, 9, 9, 9, 9};
      data_->SetData(CLIPFORMAT::LAUNCHER_ITEM, item, sizeof item, false);
    } else {
      return false;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drag helper", wxPoint(100, 400), wxSize(200, 200),
                              wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    frame->SetBackgroundColour(*wxGREEN);
    frame->Bind(wxEVT_LEFT_DOWN, [this, frame](wxMouseEvent&) {
      std::uint32_t effect = 99;
      const HLVRESULT result = UI::RunDragDrop(frame, data_, UI::Bitmap(), 3, &effect);
      std::printf("%08X %u\n", static_cast<unsigned>(result), effect);
      std::fflush(stdout);
      data_->Release();
      frame->Destroy();
    });
    frame->Show();
    return true;
  }

 private:
  Helvar::IDataObject* data_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(HelperApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
