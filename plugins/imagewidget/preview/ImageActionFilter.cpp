/*
 * Decides whether a picture file opened through the launcher becomes a preview. Execute checks the
 * action, the file's ending and the launcher's state, then hands a still picture to
 * OpenStillPreview, which decodes it on the task pool and asks IsLauncherShown again before
 * showing it. A GIF is loaded right here on the calling thread and shown at once.
 * RegisterActionFilter gives the object manager the factory for the filter.
 */
#include "plugins/imagewidget/preview/ImageActionFilter.h"

#include <memory>

#include <wx/string.h>

#include "helvar/Identifiers.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/api/HostServices.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/preview/PreviewOpening.h"
#include "plugins/imagewidget/preview/PreviewWindow.h"
#include "plugins/imagewidget/widget/GifAnimation.h"

namespace ImageWidget {

using namespace Helvar;

namespace {

using FilterObject = ObjectT<ImageActionFilter, &g_module>;

bool IsLauncherShown() { return (PrivateGetLauncherState() & 1u) != 0; }

}  // namespace

// The class id is copied from the resource library when the module loads.
OBJECT_INFO ImageActionFilter::STATIC_OBJECT_INFO = {kRequiredSdk,
                                                     HLV_ID_CActionFilter,
                                                     kFilterObjectId,
                                                     {1, 0, 0, 0},
                                                     L"Action Filter",
                                                     L"Image Widget Action Filter Component",
                                                     nullptr};

HLVRESULT ImageActionFilter::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out,
                     {{HLV_ID_IExecute, static_cast<IExecute*>(this)}, {HLV_ID_IUnknown, static_cast<IExecute*>(this)}});
}

HLVRESULT ImageActionFilter::Execute(UI::IWindow*, const wchar_t* file, const wchar_t*, const wchar_t*,
                                     std::int32_t action, std::int32_t) {
  if (action != ACTION::FILE || !file) return E_FAIL;
  const wxString path(file);
  // The endings compared below are four characters with the dot, so "a.PNG" gives ".png" and
  // passes, while "a.jpeg" gives "jpeg" and is refused.
  if (path.length() < 4) return E_FAIL;
  const wxString ending = path.Right(4).Lower();
  const bool still = ending == ".png" || ending == ".jpg" || ending == ".bmp" || ending == ".ico";
  if ((!still && ending != ".gif") || !IsLauncherShown()) return E_FAIL;
  // A preview that comes after the launcher hid would be left alone on the screen.
  if (still) return OpenStillPreview(path, IsLauncherShown);
  auto animation = std::make_unique<GifAnimation>();
  // A GIF that does not load is refused before a window is made, so the file still opens in the
  // usual way.
  if (!animation->Load(path)) return E_FAIL;
  return ShowPreview(PreviewWindow::Create(path, nullptr, std::move(animation)));
}

void RegisterActionFilter() {
  IObjectFactory* factory = NewObject<ObjectFactoryT<FilterObject>>();
  // Without a factory nothing is registered, and the caller is not told.
  if (!factory) return;
  // The object manager keeps its own reference when it takes the factory.
  Hlv1RegisterObject(HLV_ID_CActionFilter, kFilterObjectId, factory, &g_module);
  factory->Release();
}

}  // namespace ImageWidget
