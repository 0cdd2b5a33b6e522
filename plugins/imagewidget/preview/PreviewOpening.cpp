#include "plugins/imagewidget/preview/PreviewOpening.h"

#include <new>
#include <string>

#include <wx/image.h>

#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/TaskManager.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/dialogs/ScaledImage.h"
#include "helvar/ui/Window.h"
#include "platform/process/Launch.h"
#include "plugins/imagewidget/module/ModuleObject.h"
#include "plugins/imagewidget/preview/PreviewWindow.h"
#include "plugins/imagewidget/widget/GifAnimation.h"
#include "plugins/imagewidget/widget/PictureLoad.h"

namespace ImageWidget {

using namespace Helvar;

namespace {

// Takes a decoded picture to its preview on the UI thread.
class PreviewOpener final : public IEventHandler, private ModuleObject {
 public:
  static PreviewOpener* Create(bool (*stillWanted)()) { return new (std::nothrow) PreviewOpener(stillWanted); }

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IEventHandler*>(this)}});
  }
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return DropReference(); }

  HLVRESULT HandleEvent(Event& event) override {
    if (event.type == EVENT::TASK_DONE)
      Open(*static_cast<PictureLoad*>(static_cast<TaskEvent&>(event).GetTask()));
    return S_OK;
  }

  // `load` has run: its picture in a preview, or the file in its
  // application when its data was broken (its loader logged why).
  void Open(const PictureLoad& load) {
    if (!load.Loaded()) {
      std::string error;
      hlv::platform::process::OpenDefault(std::string(load.GetPath().utf8_str()), error);
      return;
    }
    if (!stillWanted_()) return;
    const wxImage picture = load.GetStill().ToImage();
    ShowPreview(PreviewWindow::Create(load.GetPath(), &picture, nullptr));
  }

 private:
  explicit PreviewOpener(bool (*stillWanted)()) : stillWanted_(stillWanted) {}
  ~PreviewOpener() override = default;

  bool (*const stillWanted_)();
};

}  // namespace

HLVRESULT ShowPreview(PreviewWindow* preview) {
  if (!preview) return E_FAIL;
  preview->GetWindow()->Show(true);
  preview->Release();
  return 1;
}

HLVRESULT OpenStillPreview(const wxString& path, bool (*stillWanted)()) {
  // The headers alone say whether the picture is one to preview; what they
  // refuse has its own line.
  if (!UI::DeclaresDecodableSize(path)) return E_FAIL;
  PictureLoad* load = PictureLoad::Create(path, 1.0, PreviewBound(), PictureLoad::Purpose::kStart);
  PreviewOpener* opener = PreviewOpener::Create(stillWanted);
  if (!load || !opener) {
    if (load) load->Release();
    if (opener) opener->Release();
    return E_FAIL;
  }
  // The queued record holds its own references until it is delivered.
  if (!Succeeded(Hlv1QueueTask(load, opener, nullptr, 0, &g_module))) {
    // Without the task manager (a plug-in object without its host) the
    // picture is read here.
    load->Run(nullptr);
    opener->Open(*load);
  }
  load->Release();
  opener->Release();
  return 1;
}

}  // namespace ImageWidget
