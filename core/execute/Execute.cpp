// The execute road: action listeners, then action filters, then the
// framework's default action. UI thread only.
#include <wx/vector.h>

#include "DefaultAction.h"
#include "helvar/IExecute.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"

namespace Helvar {

namespace {

// Creates the factory's object for the core and runs it; false when the
// object cannot be created.
bool RunComponent(IObjectFactory* factory, HLVRESULT& result, UI::IWindow* window, const wchar_t* file,
                  const wchar_t* params, const wchar_t* dir, std::int32_t action, std::int32_t show) {
  IExecute* component = nullptr;
  if (Failed(factory->CreateInstance(&HLV_MODULE, nullptr, HLV_ID_IExecute, reinterpret_cast<void**>(&component))) ||
      !component)
    return false;
  result = component->Execute(window, file, params, dir, action, show);
  component->Release();
  return true;
}

void ReleaseAll(wxVector<IObjectFactory*>& factories) {
  for (IObjectFactory* factory : factories) factory->Release();
  factories.clear();
}

// Every listener sees the request; then filters are asked in order until
// one takes it (a non-negative result). E_FAIL when none does.
HLVRESULT OfferToActionComponents(UI::IWindow* window, const wchar_t* file, const wchar_t* params,
                                  const wchar_t* dir, std::int32_t action, std::int32_t show) {
  ObjectManager* objects = ObjectManager::GetInstance();
  if (!objects) return E_FAIL;

  wxVector<IObjectFactory*> factories;
  objects->EnumFactory(HLV_ID_CActionListener, factories);
  for (IObjectFactory* factory : factories) {
    HLVRESULT ignored = S_OK;
    RunComponent(factory, ignored, window, file, params, dir, action, show);
  }
  ReleaseAll(factories);

  HLVRESULT result = E_FAIL;
  objects->EnumFactory(HLV_ID_CActionFilter, factories);
  for (IObjectFactory* factory : factories) {
    if (Succeeded(result)) break;
    RunComponent(factory, result, window, file, params, dir, action, show);
  }
  ReleaseAll(factories);
  return result;
}

}  // namespace

HLVRESULT Utils::Execute(UI::IWindow* window, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                         std::int32_t action, std::int32_t show) {
  const HLVRESULT taken = OfferToActionComponents(window, file, params, dir, action, show);
  if (Succeeded(taken)) return taken;
  return RunDefaultAction(file, action);
}

}  // namespace Helvar
