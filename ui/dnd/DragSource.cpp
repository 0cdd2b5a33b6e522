#include <cstdlib>
#include <vector>

#include <wx/dnd.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/window.h>

#include "helvar/ui/Bitmap.h"
#include "helvar/ui/DragDrop.h"
#include "ui/dnd/DragIcon.h"
#include "ui/dnd/WxFormats.h"

namespace Helvar {
namespace UI {

namespace {

constexpr HLVRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HLVRESULT DRAGDROP_S_CANCEL = 0x00040101;

std::uint32_t EffectOf(wxDragResult result) {
  switch (result) {
    case wxDragCopy:
      return 1;
    case wxDragMove:
      return 2;
    case wxDragLink:
      return 4;
    default:
      return 0;
  }
}

// Ends the registered drag however the drag loop is left.
struct RegisteredDrag {
  RegisteredDrag(IDataObject* data, std::uint32_t allowed) : nonce(DragRegistry::Begin(data, allowed)) {}
  ~RegisteredDrag() { DragRegistry::End(); }
  DragNonce nonce;
};

// wxWidgets' drag start writes a trace line for each offered format whose
// argument, a copy of the format's name, it never frees (a leak of each
// drag). The argument is only made while the toolkit's own trace level is
// on, so it is off for the drag.
class ToolkitTracesOff {
 public:
  ToolkitTracesOff() : level_(wxLog::GetComponentLevel(kToolkit)) { wxLog::SetComponentLevel(kToolkit, wxLOG_Debug); }
  ~ToolkitTracesOff() { wxLog::SetComponentLevel(kToolkit, level_); }
  ToolkitTracesOff(const ToolkitTracesOff&) = delete;
  ToolkitTracesOff& operator=(const ToolkitTracesOff&) = delete;

 private:
  static constexpr const char* kToolkit = "wx";
  wxLogLevel level_;
};

}  // namespace

HLVRESULT RunDragDrop(wxWindow* window, IDataObject* data, const Bitmap& image, std::uint32_t allowed,
                      std::uint32_t* effect) {
  if (!data || !effect) return E_INVALIDARG;
  RegisteredDrag drag(data, allowed);

  // The blocks in the forms other programs read; the launcher item itself
  // stays here and only the nonce travels.
  wxDataObjectComposite offered;
  if (data->QueryGetData(CLIPFORMAT::LAUNCHER_ITEM) == S_OK) {
    auto* item = new wxCustomDataObject(LauncherItemFormat());
    item->SetData(drag.nonce.size(), drag.nonce.data());
    offered.Add(item, true);
  }
  wxArrayString paths;
  if (ReadFiles(data, paths) && !paths.empty()) {
    auto* files = new UriListData;
    files->SetPaths(paths);
    offered.Add(files);
  }
  wxString text;
  if (ReadText(data, text)) offered.Add(new wxTextDataObject(text));

  if (offered.GetFormatCount() == 0) {
    *effect = 0;
    return DRAGDROP_S_CANCEL;
  }

  wxIcon icon;
  const wxImage picture = DragIconImage(image);
  if (picture.IsOk()) icon.CopyFromBitmap(wxBitmap(picture, 32));
  wxDropSource source(offered, window, icon, icon, icon);
  const int flags = (allowed & 2) ? (wxDrag_AllowMove | wxDrag_DefaultMove) : wxDrag_CopyOnly;
  const wxDragResult result = [&] {
    ToolkitTracesOff quiet;
    return source.DoDragDrop(flags);
  }();
  // A target of ours knows what it did at the drop; a refused move must not
  // make the source delete what it dragged.
  if (DragRegistry::Answered(effect)) return DRAGDROP_S_DROP;
  *effect = EffectOf(result);
  return result == wxDragCancel || result == wxDragError ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
}

}  // namespace UI
}  // namespace Helvar
