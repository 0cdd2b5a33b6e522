/*
 * Lets a plug-in create objects and add or remove factories through the object manager. A null
 * module is refused before the manager is looked up, so it gives E_INVALIDARG even when no manager
 * runs.
 */
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

HLVRESULT Hlv1CreateObject(const UID& classId, const UID& objectId, const UID& iid, IUnknown* outer, void** out,
                           MODULE* module) {
  if (!module) return E_INVALIDARG;
  ObjectManager* objects = ObjectManager::GetInstance();
  if (!objects) return E_FAIL;
  // Without an object id the class id chooses the factory; with one, the class id is not passed
  // on.
  if (objectId == HLV_ID_NULL) return objects->Instance(module, classId, iid, outer, out);
  return objects->Create(module, objectId, iid, outer, out);
}

HLVRESULT Hlv1RegisterObject(const UID& classId, const UID& objectId, IObjectFactory* factory, MODULE* module) {
  if (!module) return E_INVALIDARG;
  ObjectManager* objects = ObjectManager::GetInstance();
  return objects ? objects->Register(module, classId, objectId, factory) : E_FAIL;
}

HLVRESULT Hlv1UnregisterObject(const UID& classId, const UID& objectId, MODULE* module) {
  if (!module) return E_INVALIDARG;
  ObjectManager* objects = ObjectManager::GetInstance();
  if (!objects) return E_FAIL;
  // Two null ids drop all that the module has registered, not one pair.
  if (classId == HLV_ID_NULL && objectId == HLV_ID_NULL) return objects->Clear(module);
  return objects->Unregister(module, classId, objectId);
}
