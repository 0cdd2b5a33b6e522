#include "ui/dnd/DropTargetAdapter.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/dnd.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "helvar/IDropTarget.h"
#include "helvar/ui/DragDrop.h"
#include "platform/dnd/DragContext.h"
#include "ui/dnd/WxFormats.h"

namespace Helvar {
namespace UI {

namespace {

wxDragResult ResultOf(HLVRESULT status, std::uint32_t effect) {
  if (status < 0) return wxDragNone;
  if (effect & 1) return wxDragCopy;
  if (effect & 2) return wxDragMove;
  if (effect & 4) return wxDragLink;
  return wxDragNone;
}

std::uint32_t KeyState() {
  std::uint32_t keys = 0;
  if (wxGetMouseState().LeftIsDown()) keys |= 1;
  if (wxGetKeyState(WXK_SHIFT)) keys |= 4;
  if (wxGetKeyState(WXK_CONTROL)) keys |= 8;
  return keys;
}

class DropTargetAdapter : public wxDropTarget {
 public:
  DropTargetAdapter(wxWindow* window, IDropTarget* target) : window_(window), target_(target) {
    target_->AddRef();
    // The launcher item's nonce first, then files, then text: at the drop
    // the toolkit fetches the first of these the source offers.
    auto* formats = new wxDataObjectComposite;
    item_ = new wxCustomDataObject(LauncherItemFormat());
    files_ = new UriListData;
    text_ = new wxTextDataObject;
    formats->Add(item_, true);
    formats->Add(files_);
    formats->Add(text_);
    composite_ = formats;
    SetDataObject(formats);
  }
  ~DropTargetAdapter() override {
    ReleaseMotionData();
    target_->Release();
  }

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult) override {
    if (leaving_) FinishLeave();
    ReleaseMotionData();
    motionData_ = MotionData();
    std::uint32_t effect = Allowed();
    const HLVRESULT status = target_->DragEnter(motionData_, KeyState(), ScreenPoint(x, y), &effect);
    entered_ = status >= 0;
    return ResultOf(status, effect);
  }

  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
    if (!entered_) return wxDragNone;
    std::uint32_t effect = Allowed();
    return ResultOf(target_->DragOver(KeyState(), ScreenPoint(x, y), &effect), effect);
  }

  // GTK leaves the target just before it drops on it, where the target
  // expects the drop alone: the leave waits for one turn of the loop, and a
  // drop in between takes its place.
  void OnLeave() override {
    if (!entered_) return;
    leaving_ = true;
    std::weak_ptr<bool> alive = alive_;
    window_->CallAfter([this, alive] {
      if (alive.lock()) FinishLeave();
    });
  }

  bool OnDrop(wxCoord, wxCoord) override {
    leaving_ = false;
    return entered_;
  }

  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
    entered_ = false;
    ReleaseMotionData();
    IDataObject* dropped = GetData() ? DroppedData() : CreateDataObject();
    if (!dropped) return wxDragNone;
    std::uint32_t effect = Allowed();
    const HLVRESULT status = target_->Drop(dropped, KeyState(), ScreenPoint(x, y), &effect);
    if (dropped == DragRegistry::Current()) DragRegistry::Answer(status < 0 ? 0 : effect);
    dropped->Release();
    return ResultOf(status, effect);
  }

 private:
  Point ScreenPoint(wxCoord x, wxCoord y) const {
    const wxPoint screen = window_->ClientToScreen(wxPoint(x, y));
    return Point{screen.x, screen.y};
  }

  std::uint32_t Allowed() const { return hlv::platform::DragSourceEffects(m_dragContext); }

  // While the pointer moves only the formats are known: an in-process drag
  // is the registered source itself, any other offers its formats empty.
  IDataObject* MotionData() {
    const std::vector<std::uint16_t> formats = FormatsOfTargets(hlv::platform::DragSourceTargets(m_dragContext));
    IDataObject* source = DragRegistry::Current();
    for (std::uint16_t format : formats) {
      if (format == CLIPFORMAT::LAUNCHER_ITEM && source) {
        source->AddRef();
        return source;
      }
    }
    IDataObject* data = CreateDataObject();
    if (data)
      for (std::uint16_t format : formats) AnnounceFormat(data, format);
    return data;
  }

  // The data the toolkit fetched at the drop; a launcher item only when its
  // nonce is that of this process's drag.
  IDataObject* DroppedData() {
    const wxDataFormat received = composite_->GetReceivedFormat();
    if (received == item_->GetFormat()) {
      IDataObject* source = DragRegistry::Find(item_->GetData(), item_->GetSize());
      if (source) {
        source->AddRef();
        return source;
      }
      return CreateDataObject();
    }
    IDataObject* data = CreateDataObject();
    if (!data) return nullptr;
    if (received == files_->GetFormat()) {
      // A list of links only is what a browser offers first for a link: it
      // arrives as the text of its first link, as the text beside it would.
      if (files_->GetPaths().empty() && !files_->GetLinks().empty()) {
        SetTextBlock(data, files_->GetLinks()[0]);
      } else {
        SetFileDropBlock(data, files_->GetPaths());
      }
    } else {
      SetTextBlock(data, text_->GetText());
    }
    return data;
  }

  void FinishLeave() {
    if (!leaving_) return;
    leaving_ = false;
    entered_ = false;
    target_->DragLeave();
    ReleaseMotionData();
  }

  void ReleaseMotionData() {
    if (motionData_) motionData_->Release();
    motionData_ = nullptr;
  }

  wxWindow* window_;
  IDropTarget* target_;
  wxDataObjectComposite* composite_;
  wxCustomDataObject* item_;
  UriListData* files_;
  wxTextDataObject* text_;
  IDataObject* motionData_ = nullptr;
  bool entered_ = false;
  bool leaving_ = false;
  // Tells a queued leave whether the adapter still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

wxDropTarget* CreateDropAdapter(wxWindow* window, IDropTarget* target) {
  return target ? new DropTargetAdapter(window, target) : nullptr;
}

}  // namespace UI
}  // namespace Helvar
