#pragma once
// The process-wide registry of object factories. A module registers a
// factory under a class id and an object id; objects are then created by
// object id (exactly that registration) or by class id (the first
// registration of the class that succeeds). UI thread only.
#include <cstdint>
#include <vector>

#include <wx/string.h>
#include <wx/vector.h>

#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

namespace Helvar {

// The description of one registration, as the settings dialogs show it.
struct ObjectInfo {
  wxString objectId;         // of the id asked for
  wxString classId;          // of the factory record's class id
  wxString category;         // by the record's class id
  wxString version;          // "%d.%d.%d.%d" of the record's version
  wxString requiredVersion;  // "%d.%d.%d.%d" of the record's sdk
  wxString name;
  wxString description;
};

class HELVAR_EXPORT ObjectManager {
 public:
  // One registration; the manager holds one reference on the factory.
  struct ListItem {
    MODULE* module;  // the registering module; may be null
    UID objectId;
    IObjectFactory* factory;
  };
  // One class with its registrations in registration order. A class entry
  // stays once created, also without registrations.
  struct TreeItem {
    UID classId;
    std::vector<ListItem> items;
  };

  static constexpr int CATEGORY_COUNT = 12;

  // Null before Initial and after Cleanup.
  static ObjectManager* INSTANCE;
  static ObjectManager* GetInstance() { return INSTANCE; }
  static bool Initial();
  // Releases every factory still registered.
  static bool Cleanup();

  // The list (0 to 11) a class id lives in, from its first field.
  static int CategoryOf(const UID& classId);
  // The category name shown for a class id (a finer rule than the lists).
  static const wchar_t* CategoryName(const UID& classId);

  HLVRESULT Register(MODULE* module, const UID& classId, const UID& objectId, IObjectFactory* factory);
  HLVRESULT Unregister(MODULE* module, const UID& classId, const UID& objectId);
  // Removes every registration `module` made.
  HLVRESULT Clear(MODULE* module);

  // The factory's own result, or HLV_E_INCOMPATIBLE (out untouched) when the
  // object id is not registered.
  HLVRESULT Create(MODULE* requester, const UID& objectId, const UID& iid, IUnknown* outer, void** out);
  // S_OK from the first registration of the class that creates the object;
  // HLV_E_INCOMPATIBLE when the class is unknown or every factory failed.
  HLVRESULT Instance(MODULE* requester, const UID& classId, const UID& iid, IUnknown* outer, void** out);
  // *out receives a reference the caller releases.
  HLVRESULT GetFactory(const UID& objectId, IObjectFactory** out);
  // `out` receives every factory of the class, each with a reference the
  // caller releases.
  HLVRESULT EnumFactory(const UID& classId, wxVector<IObjectFactory*>& out);
  bool GetObjectInfo(const UID& objectId, ObjectInfo& info);

  void Startup();
  void Shutdown();

 private:
  ObjectManager() = default;
  ~ObjectManager();
  ObjectManager(const ObjectManager&) = delete;
  ObjectManager& operator=(const ObjectManager&) = delete;

  TreeItem* FindClass(const UID& classId);
  // Lists 0 to 11, each class in order, each registration in order.
  ListItem* FindObject(const UID& objectId);

  std::vector<TreeItem> lists_[CATEGORY_COUNT];
};

}  // namespace Helvar
