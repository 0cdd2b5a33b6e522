#pragma once
// The reference-counted interface model shared by the core, the host program
// and every plug-in: versions, module records, registration records and the
// base interfaces.
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "helvar/Result.h"
#include "helvar/Uid.h"
#include "helvar/helvar_export.h"

namespace Helvar {

class ModuleContext;

struct VERSION {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t build;
  std::uint32_t revision;
};

// Field by field, most significant first: <0, 0 or >0.
inline int CompareVersion(const VERSION& a, const VERSION& b) {
  const std::uint32_t lhs[] = {a.major, a.minor, a.build, a.revision};
  const std::uint32_t rhs[] = {b.major, b.minor, b.build, b.revision};
  for (int i = 0; i < 4; ++i)
    if (lhs[i] != rhs[i]) return lhs[i] < rhs[i] ? -1 : 1;
  return 0;
}

// One per module that implements objects. A plug-in may add fields of its own
// after these; the core never reads past `context`.
struct MODULE {
  std::atomic<std::int32_t> objects;    // live objects this module implements
  std::atomic<std::int32_t> uiObjects;  // live toolkit objects built on UnknownImpl
  std::atomic<std::int32_t> locks;      // LockServer locks on this module's factories
  ModuleContext* context;               // never null for a module the core accepted
};

// Static description of one registration; owned by the implementing module.
struct OBJECT_INFO {
  VERSION sdk;
  UID classId;
  UID objectId;
  VERSION version;
  const wchar_t* name;
  const wchar_t* description;
  void* reserved;
};

class IUnknown {
 public:
  virtual HLVRESULT QueryInterface(const UID& iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

// One row of a QueryInterface answer list: an interface id and the object's
// pointer for that interface. Pass the pointer already cast to the interface
// (static_cast<IView*>(this)) so that the stored address is the right one.
struct InterfaceAnswer {
  template <class Interface>
  InterfaceAnswer(const UID& id, Interface* object) : iid(id), pointer(object), unknown(object) {}

  const UID& iid;
  void* pointer;
  IUnknown* unknown;
};

// The body of a QueryInterface: the first row whose id equals iid is stored
// in *out with one new reference (the caller owns it) and S_OK is returned;
// no row matching stores null and returns E_NOINTERFACE.
inline HLVRESULT AnswerQuery(const UID& iid, void** out, std::initializer_list<InterfaceAnswer> answers) {
  if (!out) return E_INVALIDARG;
  for (const InterfaceAnswer& answer : answers) {
    if (answer.iid == iid) {
      *out = answer.pointer;
      answer.unknown->AddRef();
      return S_OK;
    }
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

class IClassFactory : public IUnknown {
 public:
  // Creates with the factory's own module as requester.
  virtual HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) = 0;
  virtual HLVRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

class IObjectFactory : public IClassFactory {
 public:
  using IClassFactory::CreateInstance;
  virtual HLVRESULT CreateInstance(MODULE* requester, IUnknown* outer, const UID& iid, void** out) = 0;
  virtual const OBJECT_INFO* GetInfo() = 0;
  virtual ~IObjectFactory() = default;
};

// The object-model version the core implements, and the version its own
// object records require.
constexpr VERSION SDK_VERSION = {0, 2, 1, 0};
constexpr VERSION CORE_OBJECT_SDK = {0, 2, 1, 44200};

}  // namespace Helvar

// The core's own module record; the host program counts its objects here too.
extern HELVAR_EXPORT Helvar::MODULE HLV_MODULE;
