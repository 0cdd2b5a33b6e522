/*
 * Looks up a module's path and plug-in instance, answering null when the module, its context or,
 * for the instance, the plug-in manager is missing.
 */
#include "helvar/ModuleContext.h"
#include "helvar/PluginManager.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

const wchar_t* Hlv1GetModulePath(MODULE* module) {
  return module && module->context ? module->context->GetPath() : nullptr;
}

IPlugin* Hlv1PluginInstance(MODULE* module) {
  PluginManager* plugins = PluginManager::GetInstance();
  if (!module || !module->context || !plugins) return nullptr;
  return plugins->GetPluginInstance(module);
}
