// The functions the plug-in manager (and the updater, which only reads the
// information record) looks up in the module.
#include "helvar/Identifiers.h"
#include "helvar/ObjectFactory.h"
#include "helvar/api/Hlv1API.h"
#include "plugins/imagewidget/module/PluginModule.h"
#include "plugins/imagewidget/plugin/ImageWidgetPlugin.h"
#include "plugins/imagewidget/preview/ImageActionFilter.h"

#define IMAGEWIDGET_EXPORT extern "C" __attribute__((visibility("default")))

using namespace Helvar;
using ImageWidget::g_module;

namespace {

using PluginObject = ObjectT<ImageWidget::ImageWidgetPlugin, &g_module>;
using PluginFactory = ObjectFactoryT<PluginObject>;

}  // namespace

// No side effects: other programs load the module only to read this.
IMAGEWIDGET_EXPORT const PLUGIN_INFO* DllGetInfo() { return &ImageWidget::kPluginInfo; }

IMAGEWIDGET_EXPORT MODULE* DllRegisterModule(ModuleContext* context) {
  g_module.context = context;
  return &g_module;
}

// S_OK also when the filter could not be registered: the widgets work
// without it.
IMAGEWIDGET_EXPORT HLVRESULT DllRegisterServer() {
  ImageWidget::RegisterActionFilter();
  return S_OK;
}

IMAGEWIDGET_EXPORT HLVRESULT DllUnregisterServer() { return Hlv1UnregisterObject(HLV_ID_NULL, HLV_ID_NULL, &g_module); }

IMAGEWIDGET_EXPORT HLVRESULT DllGetClassObject(const UID& classId, const UID& iid, void** out) {
  if (classId != HLV_ID_CPlugin) return E_NOTIMPL;
  if (iid != HLV_ID_IUnknown && iid != HLV_ID_IClassFactory && iid != HLV_ID_IObjectFactory) return E_NOINTERFACE;
  if (!out) return E_INVALIDARG;
  *out = static_cast<IObjectFactory*>(NewObject<PluginFactory>());
  return *out ? S_OK : E_OUTOFMEMORY;
}

IMAGEWIDGET_EXPORT HLVRESULT DllCanUnloadNow() {
  return g_module.objects.load() != 0 || g_module.locks.load() != 0 ? S_FALSE : S_OK;
}
