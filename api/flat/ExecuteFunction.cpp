/*
 * Forwards a plug-in's request to run a file to the utilities, after refusing a null module with
 * E_INVALIDARG.
 */
#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

HLVRESULT Hlv1Execute(UI::IWindow* owner, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                      std::int32_t action, std::int32_t show, MODULE* module) {
  if (!module) return E_INVALIDARG;
  return Utils::Execute(owner, file, params, dir, action, show);
}
