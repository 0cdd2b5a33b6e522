/*
 * Keeps a registry of object factories, filed by class id and object id, and creates objects
 * through them. Register puts a factory under its class, in the list that CategoryOf picks, and
 * takes one reference, which Unregister, Clear or the destructor gives back. Create finds a single
 * factory by object id, while Instance tries the factories of a class in turn. Factories can call
 * back into the registry, so the code holds its own references and does not use pointers into the
 * lists after a factory has created or been released.
 */
#include "helvar/ObjectManager.h"

#include <algorithm>
#include <new>

#include "ManagerLog.h"
#include "helvar/ModuleContext.h"

namespace Helvar {

ObjectManager* ObjectManager::INSTANCE = nullptr;

namespace {

// Adds delta to the module's register trace when it has one.
void TraceRegistration(MODULE* module, const UID& objectId, std::int32_t delta) {
  if (module && module->context) module->context->Register(objectId, delta);
}

wxString VersionText(const VERSION& version) {
  return wxString::Format(L"%d.%d.%d.%d", static_cast<int>(version.major), static_cast<int>(version.minor),
                          static_cast<int>(version.build), static_cast<int>(version.revision));
}

}  // namespace

bool ObjectManager::Initial() {
  ManagerLog(LOG::INFORMATION, L"Initializing object manager...");
  if (INSTANCE) {
    ManagerLog(LOG::WARNING, L"Object manager already initialized.");
    return true;
  }
  INSTANCE = new (std::nothrow) ObjectManager;
  if (!INSTANCE) {
    ManagerLog(LOG::ERROR, L"Object manager not initialized.");
    return false;
  }
  ManagerLog(LOG::INFORMATION, L"Object manager initialized.");
  return true;
}

bool ObjectManager::Cleanup() {
  ManagerLog(LOG::INFORMATION, L"Cleaning up object manager...");
  delete INSTANCE;
  INSTANCE = nullptr;
  return true;
}

ObjectManager::~ObjectManager() {
  for (auto& list : lists_)
    for (TreeItem& tree : list)
      for (ListItem& item : tree.items) item.factory->Release();
}

void ObjectManager::Startup() { ManagerLog(LOG::DEBUG, L"Starting object manager..."); }

void ObjectManager::Shutdown() { ManagerLog(LOG::DEBUG, L"Shutting down object manager..."); }

// Searches one list only, which works because Register files a class by the same CategoryOf
// result.
ObjectManager::TreeItem* ObjectManager::FindClass(const UID& classId) {
  for (TreeItem& tree : lists_[CategoryOf(classId)])
    if (tree.classId == classId) return &tree;
  return nullptr;
}

// An object id does not tell its class, so the lists are scanned in order. Register refuses
// duplicates only within a class, so an id filed under two classes yields the first match.
ObjectManager::ListItem* ObjectManager::FindObject(const UID& objectId) {
  for (auto& list : lists_)
    for (TreeItem& tree : list)
      for (ListItem& item : tree.items)
        if (item.objectId == objectId) return &item;
  return nullptr;
}

HLVRESULT ObjectManager::Register(MODULE* module, const UID& classId, const UID& objectId,
                                  IObjectFactory* factory) {
  ManagerLog(LOG::DEBUG, L"Registering object...");
  ManagerLogId(L"Class", classId);
  ManagerLogId(L"Object", objectId);
  ManagerLogPointer(L"Object Factory", factory);
  ManagerLogPointer(L"Request Module", module);
  if (!factory) {
    ManagerLog(LOG::WARNING, L"NULL pointer to object factory.");
    ManagerLog(LOG::ERROR, L"Failed to register object.");
    return E_INVALIDARG;
  }
  TreeItem* tree = FindClass(classId);
  if (!tree) {
    auto& list = lists_[CategoryOf(classId)];
    list.push_back(TreeItem{classId, {}});
    tree = &list.back();
  }
  for (const ListItem& item : tree->items) {
    if (item.objectId == objectId) {
      ManagerLog(LOG::WARNING, L"Duplicated object ID.");
      ManagerLog(LOG::ERROR, L"Failed to register object.");
      return HLV_E_DUPLICATE;
    }
  }
  // The entry is stored before the reference is taken, so an exception from push_back leaves no
  // extra reference on the factory.
  tree->items.push_back(ListItem{module, objectId, factory});
  factory->AddRef();
  TraceRegistration(module, objectId, +1);
  ManagerLog(LOG::DEBUG, L"Object registered.");
  return S_OK;
}

HLVRESULT ObjectManager::Unregister(MODULE* module, const UID& classId, const UID& objectId) {
  ManagerLog(LOG::DEBUG, L"Unregistering object...");
  ManagerLogId(L"Class", classId);
  ManagerLogId(L"Object", objectId);
  ManagerLogPointer(L"Request Module", module);
  TreeItem* tree = FindClass(classId);
  // Without a class entry the iterator is only a placeholder; the check below tests tree first, so
  // it is not compared.
  auto item = tree ? std::find_if(tree->items.begin(), tree->items.end(),
                                  [&](const ListItem& entry) { return entry.objectId == objectId; })
                   : std::vector<ListItem>::iterator();
  if (!tree || item == tree->items.end()) {
    ManagerLog(LOG::WARNING, tree ? L"Object not found." : L"Object list is empty.");
    ManagerLog(LOG::ERROR, L"Failed to unregister object.");
    return HLV_E_INCOMPATIBLE;
  }
  // Only the module that registered the object may remove it; an entry made with a null module
  // needs null here too.
  if (item->module != module) {
    ManagerLog(LOG::WARNING, L"Unregistering unowned object.");
    ManagerLog(LOG::ERROR, L"Failed to unregister object.");
    return E_ACCESSDENIED;
  }
  // Erasing invalidates item, so the factory pointer is copied first. The class entry stays even
  // when its last object goes: EnumFactory then succeeds with no factories, and Instance still
  // returns HLV_E_INCOMPATIBLE.
  IObjectFactory* factory = item->factory;
  tree->items.erase(item);
  factory->Release();
  TraceRegistration(module, objectId, -1);
  ManagerLog(LOG::DEBUG, L"Object unregistered.");
  return S_OK;
}

HLVRESULT ObjectManager::Clear(MODULE* module) {
  ManagerLog(LOG::DEBUG, L"Clearing registered objects...");
  ManagerLogPointer(L"Request Module", module);
  // Register accepts a null module, but Clear does not, so such entries go through Unregister or
  // the destructor.
  if (!module) return E_FAIL;
  std::vector<IObjectFactory*> released;
  for (auto& list : lists_) {
    for (TreeItem& tree : list) {
      // Moves the module's entries to the back and keeps the others in registration order, which
      // is the order Instance tries them in. Clearing A in A, B, A, C leaves B, C in front and
      // erases the tail.
      auto owned = std::stable_partition(tree.items.begin(), tree.items.end(),
                                         [&](const ListItem& item) { return item.module != module; });
      for (auto item = owned; item != tree.items.end(); ++item) {
        TraceRegistration(module, item->objectId, -1);
        released.push_back(item->factory);
      }
      tree.items.erase(owned, tree.items.end());
    }
  }
  // Released only once the registry is consistent again: a factory's last
  // release may run arbitrary code of its module.
  for (IObjectFactory* factory : released) factory->Release();
  ManagerLog(LOG::DEBUG, L"Objects cleared.");
  return S_OK;
}

HLVRESULT ObjectManager::Create(MODULE* requester, const UID& objectId, const UID& iid, IUnknown* outer,
                                void** out) {
  ManagerLog(LOG::DEBUG, L"Creating object...");
  ManagerLogId(L"Object", objectId);
  ManagerLogId(L"Interface", iid);
  ManagerLogPointer(L"Request Module", requester);
  ListItem* item = FindObject(objectId);
  if (!item) return HLV_E_INCOMPATIBLE;
  // Our own reference keeps the factory alive even if it is unregistered
  // while it creates.
  IObjectFactory* factory = item->factory;
  factory->AddRef();
  const HLVRESULT result = factory->CreateInstance(requester, outer, iid, out);
  factory->Release();
  return result;
}

HLVRESULT ObjectManager::Instance(MODULE* requester, const UID& classId, const UID& iid, IUnknown* outer,
                                  void** out) {
  ManagerLog(LOG::DEBUG, L"Creating object...");
  ManagerLogId(L"Class", classId);
  ManagerLogId(L"Interface", iid);
  ManagerLogPointer(L"Request Module", requester);
  wxVector<IObjectFactory*> factories;
  if (Failed(EnumFactory(classId, factories))) return HLV_E_INCOMPATIBLE;
  // A snapshot: a factory may register or unregister while it creates.
  HLVRESULT result = HLV_E_INCOMPATIBLE;
  for (IObjectFactory* factory : factories) {
    // After the first success the remaining factories are no longer asked, but they are still
    // released, because EnumFactory took a reference on each. A factory's own error code is not
    // passed on: if none succeeds, the caller gets HLV_E_INCOMPATIBLE.
    if (Failed(result) && Succeeded(factory->CreateInstance(requester, outer, iid, out))) result = S_OK;
    factory->Release();
  }
  return result;
}

HLVRESULT ObjectManager::GetFactory(const UID& objectId, IObjectFactory** out) {
  if (!out) return E_INVALIDARG;
  ListItem* item = FindObject(objectId);
  if (!item) {
    *out = nullptr;
    return HLV_E_INCOMPATIBLE;
  }
  *out = item->factory;
  item->factory->AddRef();
  return S_OK;
}

// On success the caller owns one reference per returned factory and must release it. For an
// unknown class, out keeps its old content.
HLVRESULT ObjectManager::EnumFactory(const UID& classId, wxVector<IObjectFactory*>& out) {
  const TreeItem* tree = FindClass(classId);
  if (!tree) return HLV_E_INCOMPATIBLE;
  out.clear();
  for (const ListItem& item : tree->items) {
    out.push_back(item.factory);
    item.factory->AddRef();
  }
  return S_OK;
}

// On failure only info.objectId has been written. The class and category come from the factory's
// own record, not from the class id it was registered under, so the two can differ.
bool ObjectManager::GetObjectInfo(const UID& objectId, ObjectInfo& info) {
  info.objectId = UidToString(objectId);
  const ListItem* item = FindObject(objectId);
  if (!item) return false;
  const OBJECT_INFO* record = item->factory->GetInfo();
  if (!record) return false;
  info.classId = UidToString(record->classId);
  info.category = CategoryName(record->classId);
  info.version = VersionText(record->version);
  info.requiredVersion = VersionText(record->sdk);
  info.name = record->name;
  info.description = record->description;
  return true;
}

}  // namespace Helvar
