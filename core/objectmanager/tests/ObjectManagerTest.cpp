/*
 * Exercises the object manager through its public calls: registering factories under a class id
 * and an object id, creating by either id, listing, unregistering, clearing by module, describing
 * records and logging. The fixture sets up a new manager and new module contexts for a test and
 * hands out scripted factories that append themselves to one call list, so a test sees which
 * factory was asked and in what order. Reference counts are the second measure: the fixture holds
 * one reference per scripted factory and a successful registration adds one. TearDown therefore
 * cleans up the manager first and expects its own release to be the last.
 */
#include "helvar/ObjectManager.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "StdoutCapture.h"
#include "helvar/Identifiers.h"
#include "helvar/Log.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectFactory.h"

namespace {

using Helvar::IObjectFactory;
using Helvar::IUnknown;
using Helvar::MODULE;
using Helvar::ModuleContext;
using Helvar::ObjectManager;
using Helvar::UID;

// Ids made here differ only in Data1 and the last byte. MakeId(0x00050180) and MakeId(0x00050180,
// 1) are thus two distinct ids with the same first field, the one that decides the category.
UID MakeId(std::uint32_t data1, std::uint8_t last = 0) {
  UID id{};
  id.Data1 = data1;
  id.Data3 = 0x4E57;
  id.Data4[7] = last;
  return id;
}

// Two modules; each test gives them fresh contexts.
MODULE owner{{0}, {0}, {0}, nullptr};
MODULE other{{0}, {0}, {0}, nullptr};

// A factory whose creations succeed or fail as told and that records the
// order in which it was asked. A success stores the factory itself in *out.
class ScriptedFactory final : public Helvar::FactoryT<&owner> {
 public:
  // The call list and the info record are borrowed and must outlive the factory. A null list turns
  // recording off.
  ScriptedFactory(HLVRESULT result, std::vector<const ScriptedFactory*>* calls, const Helvar::OBJECT_INFO* info)
      : result_(result), calls_(calls), info_(info) {}

  using FactoryT::CreateInstance;
  // The call is recorded before the result is looked at, so failed attempts show in the list too.
  // The pointer stored in *out carries no added reference: tests compare it and must not release
  // it.
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID&, void** out) override {
    if (calls_) calls_->push_back(this);
    if (Helvar::Succeeded(result_)) *out = this;
    return result_;
  }
  const Helvar::OBJECT_INFO* GetInfo() override { return info_; }

 private:
  HLVRESULT result_;
  std::vector<const ScriptedFactory*>* calls_;
  const Helvar::OBJECT_INFO* info_;
};

// Reads the count by adding a reference and taking what Release returns, which leaves the count as
// it was. An object with two references goes to 3 and back, and the answer is 2. The caller must
// hold a reference already, or the Release would be the last one.
std::uint32_t RefsOf(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Pads to 16 upper-case digits, so a null pointer gives 0x0000000000000000, the form the log lines
// are compared with. The text takes 19 characters with its terminator and fits the buffer.
std::string PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(pointer));
  return text;
}

// Narrows one character at a time, which keeps the text only while it is plain ASCII, as the
// written form of an id is.
std::string IdText(const UID& id) {
  const std::wstring wide = Helvar::UidToString(id);
  return std::string(wide.begin(), wide.end());
}

class ObjectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Initial, whose info lines would be printed at a more talkative level.
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
    owner.context = &ownerContext_;
    other.context = &otherContext_;
    ASSERT_TRUE(ObjectManager::Initial());
    manager_ = ObjectManager::GetInstance();
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    // Must come before the releases below: while the manager still holds a factory, the fixture's
    // Release cannot return 0. A test may have called Cleanup itself, so this can be a second call
    // with no instance left.
    ObjectManager::Cleanup();
    for (ScriptedFactory* factory : factories_) EXPECT_EQ(factory->Release(), 0u) << "the manager released its references";
    // The modules are globals and outlive the fixture, whose members the contexts are; without the
    // reset they would point at destroyed objects between tests.
    owner.context = nullptr;
    other.context = nullptr;
  }

  // A factory owned by the fixture (one reference, released at the end).
  ScriptedFactory* Factory(HLVRESULT result = Helvar::S_OK, const Helvar::OBJECT_INFO* info = nullptr) {
    // Sharing one call list is what makes the order across factories visible. Tests that compare
    // it clear it at the start of a case.
    factories_.push_back(new ScriptedFactory(result, &calls_, info));
    return factories_.back();
  }
  // GetFactory hands out a reference, which goes back at once, so the result is for comparing and
  // stays valid only through the references held by the fixture or the manager. Null means that no
  // factory was found.
  IObjectFactory* Found(const UID& objectId) {
    IObjectFactory* factory = nullptr;
    if (Helvar::Succeeded(manager_->GetFactory(objectId, &factory))) factory->Release();
    return factory;
  }

  ModuleContext ownerContext_{L"/program/Plugins/Owner", L"/program/Configs/Owner"};
  ModuleContext otherContext_{L"/program/Plugins/Other", L"/program/Configs/Other"};
  ObjectManager* manager_ = nullptr;
  std::vector<ScriptedFactory*> factories_;
  std::vector<const ScriptedFactory*> calls_;
};

// The rows expect the top byte of Data1 to pick the list: 1 to 7 give lists 4 to 10 (0x07FFFFFF is
// 7 + 3 = 10), and 8 or more gives 11, also with the high bit set. Under a zero top byte, only
// 0x0005 followed by 01, 02 or 03 leaves list 0, so 0x000503FF is in list 3 and 0x00050480 is back
// in list 0. 0x00150100 stays plain Core, because the second byte counts as a whole and 0x15 is
// not 0x05.
TEST(ObjectCategories, ListAndNameFollowTheFirstField) {
  struct Row {
    std::uint32_t data1;
    int list;
    const char* name;
  };
  const Row rows[] = {
      {0x00000000, 0, "Core"},         {0x00010010, 0, "Core.Common"},     {0x00030010, 0, "Core.System"},
      {0x00050010, 0, "Core.UI"},      {0x00050180, 1, "Core.UI.View"},    {0x00050200, 2, "Core.UI.Control"},
      {0x000503FF, 3, "Core.UI.Theme"}, {0x00050480, 0, "Core.UI"},        {0x00070010, 0, "Core.Plugin"},
      {0x00060000, 0, "Core"},         {0x00150100, 0, "Core"},            {0x01000000, 4, "System"},
      {0x02ABCDEF, 5, "Security"},     {0x03000000, 6, "Network"},         {0x04000001, 7, "Desktop"},
      {0x05050100, 8, "Graphic"},      {0x06000000, 9, "Video"},           {0x07FFFFFF, 10, "Audio"},
      {0x08000000, 11, "ETC"},         {0x80050100, 11, "ETC"},            {0xFF000000, 11, "ETC"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data1);
    const UID id = MakeId(row.data1);
    EXPECT_EQ(ObjectManager::CategoryOf(id), row.list);
    const std::wstring name = ObjectManager::CategoryName(id);
    EXPECT_EQ(std::string(name.begin(), name.end()), row.name);
  }
}

TEST(ObjectCategories, WellKnownClassIdsNameTheirKind) {
  struct Row {
    const UID& classId;
    const char* name;
  };
  const Row rows[] = {
      {HLV_ID_CActionFilter, "Core.Common"}, {HLV_ID_CActionListener, "Core.Common"},
      {HLV_ID_CDataSource, "Core.System"},   {HLV_ID_CView, "Core.UI.View"},
      {HLV_ID_CButtonCtrl, "Core.UI.Control"}, {HLV_ID_CTheme, "Core.UI.Theme"},
      {HLV_ID_CAnimator, "Core.UI"},         {HLV_ID_CCanvas, "Core.UI"},
      {HLV_ID_CFont, "Core.UI"},             {HLV_ID_CWindow, "Core.UI"},
      {HLV_ID_CPlugin, "Core.Plugin"},
  };
  for (const Row& row : rows) {
    const std::wstring name = ObjectManager::CategoryName(row.classId);
    EXPECT_EQ(std::string(name.begin(), name.end()), row.name) << IdText(row.classId);
  }
}

// Both factories are offered under the same pair of ids. The refusal has to leave no trace: not in
// the lookup, not in the reference count of the second factory and not in the module's register
// count.
TEST_F(ObjectManagerTest, DuplicateObjectIdInOneClassKeepsTheFirst) {
  const UID classId = MakeId(0x00050180), objectId = MakeId(0xC0FFEE);
  ScriptedFactory* first = Factory();
  ScriptedFactory* second = Factory();
  EXPECT_EQ(manager_->Register(&owner, classId, objectId, first), Helvar::S_OK);
  EXPECT_EQ(manager_->Register(&owner, classId, objectId, second), Helvar::HLV_E_DUPLICATE);
  EXPECT_EQ(Found(objectId), first);
  // One reference is the fixture's and one the manager's; Found has already returned the one it
  // got.
  EXPECT_EQ(RefsOf(first), 2u);
  EXPECT_EQ(RefsOf(second), 1u) << "a refused factory gets no reference";
  // The context keeps registrations apart from created objects: registering leaves ReferenceCount
  // at 0 and shows in RegisterCount, where the refused attempt adds nothing.
  EXPECT_EQ(ownerContext_.ReferenceCount(objectId), 0);
  std::int32_t total = 0, distinct = 0;
  ownerContext_.RegisterCount(total, distinct);
  EXPECT_EQ(total, 1);
  EXPECT_EQ(manager_->Unregister(&owner, classId, objectId), Helvar::S_OK);
}

// One object id under several classes: Create takes the first match over
// lists 0 to 11, classes in order, registrations in order.
TEST_F(ObjectManagerTest, CreateSearchesListsThenClassesThenRegistrations) {
  const UID objectId = MakeId(0xABC);
  struct Registration {
    std::uint32_t classData1;
    const char* note;
  };
  struct Case {
    const char* name;
    std::vector<Registration> registrations;  // in registration order
    size_t expected;                          // index of the registration Create uses
  };
  // In the first case 0x00050180 belongs to list 1 and 0x00050480 to list 0, so the later
  // registration, index 1, is expected. In the third both classes are in list 0 and the one
  // registered first wins.
  const Case cases[] = {
      {"lower list wins over earlier registration", {{0x00050180, "list 1"}, {0x00050480, "list 0"}}, 1},
      {"list 4 before list 11", {{0x08000000, "list 11"}, {0x01000000, "list 4"}}, 1},
      {"same list: the earlier class", {{0x00050481, "class a"}, {0x00050482, "class b"}}, 0},
      {"same class only once", {{0x00050180, "only"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptedFactory*> registered;
    for (const Registration& r : c.registrations) {
      registered.push_back(Factory());
      // The same object id is accepted under a second class, since a repeat counts as a duplicate
      // only within one class.
      ASSERT_EQ(manager_->Register(&owner, MakeId(r.classData1), objectId, registered.back()), Helvar::S_OK)
          << r.note;
    }
    calls_.clear();
    void* out = nullptr;
    EXPECT_EQ(manager_->Create(&other, objectId, HLV_ID_IUnknown, nullptr, &out), Helvar::S_OK);
    EXPECT_EQ(out, registered[c.expected]);
    // Exactly one factory may be asked: Create stops at the first match and does not try the
    // others.
    EXPECT_EQ(calls_, std::vector<const ScriptedFactory*>{registered[c.expected]});
    EXPECT_EQ(Found(objectId), registered[c.expected]);
    // The cases share one object id, so registrations left behind would be found by the next case:
    // the list 0 entry of the first would win over list 4 in the second.
    EXPECT_EQ(manager_->Clear(&owner), Helvar::S_OK);
  }
}

// Create hands back the code of the one factory it found, whereas Instance replaces the codes of
// failed factories with HLV_E_INCOMPATIBLE. Here that code is expected only for an object id that
// nobody registered.
TEST_F(ObjectManagerTest, CreatePassesTheFactoryResultOnAndLeavesOutAloneWhenUnknown) {
  const UID classId = MakeId(0x00010010), objectId = MakeId(0xBAD);
  ASSERT_EQ(manager_->Register(&owner, classId, objectId, Factory(Helvar::E_OUTOFMEMORY)), Helvar::S_OK);
  // Points at itself, a recognisable value other than null, so a manager that cleared the output
  // on failure would be noticed as well.
  void* out = &out;
  EXPECT_EQ(manager_->Create(&other, objectId, HLV_ID_IUnknown, nullptr, &out), Helvar::E_OUTOFMEMORY);
  EXPECT_EQ(manager_->Create(&other, MakeId(0x404), HLV_ID_IUnknown, nullptr, &out), Helvar::HLV_E_INCOMPATIBLE);
  EXPECT_EQ(out, static_cast<void*>(&out));
}

TEST_F(ObjectManagerTest, InstanceTriesRegistrationsInOrder) {
  struct Case {
    const char* name;
    std::vector<HLVRESULT> results;
    HLVRESULT expected;
    size_t calls;
  };
  // In the first case E_FAIL is passed over, S_FALSE counts as a success and ends the search after
  // two calls, and Instance reports it as S_OK. The third factory is not asked.
  const Case cases[] = {
      {"first success ends the search", {Helvar::E_FAIL, Helvar::S_FALSE, Helvar::S_OK}, Helvar::S_OK, 2},
      {"all fail: incompatible, not their codes", {Helvar::E_NOINTERFACE, Helvar::CLASS_E_NOAGGREGATION},
       Helvar::HLV_E_INCOMPATIBLE, 2},
      {"no registration", {}, Helvar::HLV_E_INCOMPATIBLE, 0},
  };
  // Each case gets its own class, 0x00050301 to 0x00050303, so nothing has to be cleared in
  // between and the object ids from 0x5000 on can repeat.
  std::uint32_t classNumber = 0x00050300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UID classId = MakeId(++classNumber);
    std::vector<ScriptedFactory*> registered;
    for (size_t i = 0; i < c.results.size(); ++i) {
      registered.push_back(Factory(c.results[i]));
      ASSERT_EQ(manager_->Register(&owner, classId, MakeId(0x5000 + i), registered.back()), Helvar::S_OK);
    }
    if (c.results.empty()) {  // a class entry that lost its last registration
      ASSERT_EQ(manager_->Register(&owner, classId, MakeId(0x6000), Factory()), Helvar::S_OK);
      ASSERT_EQ(manager_->Unregister(&owner, classId, MakeId(0x6000)), Helvar::S_OK);
    }
    calls_.clear();
    void* out = nullptr;
    EXPECT_EQ(manager_->Instance(&other, classId, HLV_ID_IUnknown, nullptr, &out), c.expected);
    ASSERT_EQ(calls_.size(), c.calls);
    for (size_t i = 0; i < c.calls; ++i) EXPECT_EQ(calls_[i], registered[i]);
    // The two are the fixture's and the manager's. A reference taken during the search has to be
    // returned for factories that failed or were not reached too.
    for (ScriptedFactory* factory : registered) EXPECT_EQ(RefsOf(factory), 2u) << "no reference leaked";
  }
  // This class was never registered, unlike the emptied one in the loop. Both give the same code,
  // and the output keeps its value.
  void* out = &out;
  EXPECT_EQ(manager_->Instance(&other, MakeId(0x00050399), HLV_ID_IUnknown, nullptr, &out), Helvar::HLV_E_INCOMPATIBLE);
  EXPECT_EQ(out, static_cast<void*>(&out));
}

// A registration can be removed only by the module that made it and only under its exact class and
// object id. Failed attempts must change nothing.
TEST_F(ObjectManagerTest, UnregisterRules) {
  const UID classId = MakeId(0x00050210), objectId = MakeId(0x1), otherClass = MakeId(0x00050211);
  ScriptedFactory* factory = Factory();
  ASSERT_EQ(manager_->Register(&owner, classId, objectId, factory), Helvar::S_OK);
  struct Case {
    const char* name;
    MODULE* module;
    const UID& classId;
    const UID& objectId;
    HLVRESULT expected;
  };
  const UID missing = MakeId(0x2);
  const Case cases[] = {
      {"another module's registration", &other, classId, objectId, Helvar::E_ACCESSDENIED},
      {"no module is another module too", nullptr, classId, objectId, Helvar::E_ACCESSDENIED},
      {"unknown class", &owner, otherClass, objectId, Helvar::HLV_E_INCOMPATIBLE},
      {"unknown object", &owner, classId, missing, Helvar::HLV_E_INCOMPATIBLE},
  };
  // The cases work on one and the same registration, which has to survive them all because the
  // final step still removes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(manager_->Unregister(c.module, c.classId, c.objectId), c.expected);
    EXPECT_EQ(Found(objectId), factory) << "the registration stays";
    EXPECT_EQ(RefsOf(factory), 2u);
  }
  EXPECT_EQ(manager_->Unregister(&owner, classId, objectId), Helvar::S_OK);
  EXPECT_EQ(RefsOf(factory), 1u);
  // Starting at -1 keeps a call that wrote nothing from passing as a count of 0.
  std::int32_t total = -1, distinct = -1;
  ownerContext_.RegisterCount(total, distinct);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(Found(objectId), nullptr);
}

TEST_F(ObjectManagerTest, EnumFactoryGivesReferencesInOrderAndAnEmptyListAfterTheLast) {
  const UID classId = MakeId(0x00050310);
  ScriptedFactory* a = Factory();
  ScriptedFactory* b = Factory();
  ASSERT_EQ(manager_->Register(&owner, classId, MakeId(0xA), a), Helvar::S_OK);
  // The second registration comes from another module on purpose: the listing goes by class and
  // does not ask who registered.
  ASSERT_EQ(manager_->Register(&other, classId, MakeId(0xB), b), Helvar::S_OK);
  // Fills the list with entries that hold no reference of their own. A result of size 2 after
  // three such entries shows that the list is replaced, not appended to.
  IObjectFactory* junk = b;
  wxVector<IObjectFactory*> found(3, junk);
  ASSERT_EQ(manager_->EnumFactory(classId, found), Helvar::S_OK);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], b);
  // The fixture, the manager and the list hold one reference each, so giving back the list's
  // leaves 2. The caller of EnumFactory owes this Release for the entries it receives.
  for (IObjectFactory* factory : found) EXPECT_EQ(factory->Release(), 2u);

  ASSERT_EQ(manager_->Unregister(&owner, classId, MakeId(0xA)), Helvar::S_OK);
  ASSERT_EQ(manager_->Unregister(&other, classId, MakeId(0xB)), Helvar::S_OK);
  found.assign(2, junk);
  // A class that lost its last registration still succeeds with an empty list, while a class never
  // registered fails and leaves the list alone. Instance makes no such difference and reports
  // HLV_E_INCOMPATIBLE for both.
  EXPECT_EQ(manager_->EnumFactory(classId, found), Helvar::S_OK);
  EXPECT_TRUE(found.empty());
  void* out = nullptr;
  EXPECT_EQ(manager_->Instance(&other, classId, HLV_ID_IUnknown, nullptr, &out), Helvar::HLV_E_INCOMPATIBLE);

  found.assign(1, junk);
  EXPECT_EQ(manager_->EnumFactory(MakeId(0x00050311), found), Helvar::HLV_E_INCOMPATIBLE);
  ASSERT_EQ(found.size(), 1u) << "untouched for an unknown class";
}

TEST_F(ObjectManagerTest, RegisterTraceFollowsRegisterUnregisterAndClear) {
  ScriptedFactory* factory = Factory();
  // These classes fall into lists 1, 4 and 11, so Clear has to look beyond a single list.
  const UID classes[] = {MakeId(0x00050180), MakeId(0x01000000), MakeId(0x08000000)};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(manager_->Register(&owner, classes[i], MakeId(0x70 + i), factory), Helvar::S_OK);
    ASSERT_EQ(manager_->Register(&other, classes[i], MakeId(0x80 + i), factory), Helvar::S_OK);
  }
  // A module without a context has nowhere to record registrations but can still register. As a
  // local it must be cleared before the test returns, since the manager is cleaned up only later,
  // in TearDown.
  MODULE noContext{{0}, {0}, {0}, nullptr};
  ASSERT_EQ(manager_->Register(&noContext, classes[0], MakeId(0x90), factory), Helvar::S_OK);
  ASSERT_EQ(manager_->Register(nullptr, classes[0], MakeId(0x91), factory), Helvar::S_OK);
  EXPECT_EQ(manager_->Register(&owner, classes[0], MakeId(0x92), nullptr), Helvar::E_INVALIDARG);
  // One reference is the fixture's, six come from two modules in three classes, and one each from
  // the module without context and from the null module: 1 + 6 + 2 = 9. The call with a null
  // factory adds nothing.
  EXPECT_EQ(RefsOf(factory), 9u);
  std::int32_t total = 0, distinct = 0;
  ownerContext_.RegisterCount(total, distinct);
  EXPECT_EQ(distinct, 3);

  // A null module cannot be cleared, so registrations made without a module cannot be dropped this
  // way.
  EXPECT_EQ(manager_->Clear(nullptr), Helvar::E_FAIL);
  EXPECT_EQ(manager_->Clear(&owner), Helvar::S_OK);
  ownerContext_.RegisterCount(total, distinct);
  EXPECT_EQ(distinct, 0);
  otherContext_.RegisterCount(total, distinct);
  EXPECT_EQ(distinct, 3);
  // Clearing the owner drops its three registrations, 9 - 3 = 6, and leaves those of the other
  // module in the same classes.
  EXPECT_EQ(RefsOf(factory), 6u);
  EXPECT_EQ(Found(MakeId(0x70)), nullptr);
  EXPECT_EQ(Found(MakeId(0x81)), factory);
  EXPECT_EQ(manager_->Clear(&other), Helvar::S_OK);
  EXPECT_EQ(manager_->Clear(&noContext), Helvar::S_OK);
  EXPECT_EQ(RefsOf(factory), 2u) << "the null module's registration stays until cleanup";
}

TEST_F(ObjectManagerTest, GetObjectInfoDescribesTheRecord) {
  // The first version is the required one and the later {1, 2, 3, 4} the object's own. The object
  // id in the record, 0x1234, differs from the registered 0x4321 to show that the answer carries
  // the id asked for, while the class id comes from the record.
  const Helvar::OBJECT_INFO record = {{0, 2, 1, 44200}, MakeId(0x00050180, 1), MakeId(0x1234), {1, 2, 3, 4},
                                      L"Clock", L"Shows the time", nullptr};
  // Registered under another class: the category follows the record.
  const UID objectId = MakeId(0x4321);
  ASSERT_EQ(manager_->Register(&owner, MakeId(0x08000000), objectId, Factory(Helvar::S_OK, &record)), Helvar::S_OK);
  Helvar::ObjectInfo info;
  ASSERT_TRUE(manager_->GetObjectInfo(objectId, info));
  EXPECT_EQ(info.objectId, wxString(Helvar::UidToString(objectId)));
  EXPECT_EQ(info.classId, wxString(Helvar::UidToString(record.classId)));
  EXPECT_EQ(info.category, "Core.UI.View");
  EXPECT_EQ(info.version, "1.2.3.4");
  EXPECT_EQ(info.requiredVersion, "0.2.1.44200");
  EXPECT_EQ(info.name, "Clock");
  EXPECT_EQ(info.description, "Shows the time");

  // For an unknown id the object id is filled in all the same and the name keeps its old value, so
  // a caller has to go by the result, not by the contents.
  Helvar::ObjectInfo missing;
  missing.name = "kept";
  EXPECT_FALSE(manager_->GetObjectInfo(MakeId(0x9999), missing));
  EXPECT_EQ(missing.objectId, wxString(Helvar::UidToString(MakeId(0x9999))));
  EXPECT_EQ(missing.name, "kept");
}

// The real wrapper behind the manager: counted in the implementing module,
// traced in the requester's context, released through the object.
class Gauge : public IUnknown {
 public:
  static const Helvar::OBJECT_INFO STATIC_OBJECT_INFO;
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return Helvar::AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
  }
  virtual ~Gauge() = default;
};
const Helvar::OBJECT_INFO Gauge::STATIC_OBJECT_INFO = {
    {0, 2, 1, 0}, MakeId(0x00030020), MakeId(0x6A06E), {1, 0, 0, 0}, L"Gauge", L"A gauge", nullptr};

TEST_F(ObjectManagerTest, CreateByIdAndByClassMakeCountedTracedObjects) {
  auto* factory = new Helvar::ObjectFactoryT<Helvar::ObjectT<Gauge, &owner>>;
  ASSERT_EQ(manager_->Register(&owner, Gauge::STATIC_OBJECT_INFO.classId, Gauge::STATIC_OBJECT_INFO.objectId, factory),
            Helvar::S_OK);
  // The manager now holds its own reference, and this factory is not in the fixture's list, so the
  // test must give up its reference here.
  factory->Release();
  // The count is compared with this starting value because the module is a global shared by the
  // tests.
  const int objects = owner.objects.load();
  void* byId = nullptr;
  void* byClass = nullptr;
  ASSERT_EQ(manager_->Create(&other, Gauge::STATIC_OBJECT_INFO.objectId, HLV_ID_IUnknown, nullptr, &byId), Helvar::S_OK);
  ASSERT_EQ(manager_->Instance(&other, Gauge::STATIC_OBJECT_INFO.classId, HLV_ID_IUnknown, nullptr, &byClass),
            Helvar::S_OK);
  EXPECT_NE(byId, byClass);
  EXPECT_EQ(owner.objects.load(), objects + 2);
  // Both objects are traced under their object id, also the one that was asked for by class.
  EXPECT_EQ(otherContext_.ReferenceCount(Gauge::STATIC_OBJECT_INFO.objectId), 2);
  // A return of 0 shows that creation left exactly one reference, the caller's; the release also
  // undoes the count and the trace.
  EXPECT_EQ(static_cast<IUnknown*>(byId)->Release(), 0u);
  EXPECT_EQ(static_cast<IUnknown*>(byClass)->Release(), 0u);
  EXPECT_EQ(owner.objects.load(), objects);
  EXPECT_EQ(otherContext_.ReferenceCount(Gauge::STATIC_OBJECT_INFO.objectId), 0);
}

TEST_F(ObjectManagerTest, LogLines) {
  const UID classId = MakeId(0x00050180), objectId = MakeId(0x10C);
  ScriptedFactory* factory = Factory();
  const std::string classLine = "[V] <Helvar> : Class ID = {" + IdText(classId) + "}";
  const std::string objectLine = "[V] <Helvar> : Object ID = {" + IdText(objectId) + "}";
  const std::string factoryLine = "[V] <Helvar> : Object Factory = " + PointerText(factory);
  const std::string ownerLine = "[V] <Helvar> : Request Module = " + PointerText(&owner);
  const std::string otherLine = "[V] <Helvar> : Request Module = " + PointerText(&other);
  const std::string interfaceLine = "[V] <Helvar> : Interface ID = {" + IdText(HLV_ID_IUnknown) + "}";
  struct Case {
    const char* name;
    std::function<void()> action;
    std::vector<std::string> lines;
  };
  void* out = nullptr;
  // The cases run in this order and build on each other: the first registration is the one that
  // the duplicate, create and instance cases need, and after it is removed the next case finds the
  // class but not the object. That gives a different warning than a class never registered.
  const Case cases[] = {
      {"register", [&] { manager_->Register(&owner, classId, objectId, factory); },
       {"[D] <Helvar> : Registering object...", classLine, objectLine, factoryLine, ownerLine,
        "[D] <Helvar> : Object registered."}},
      {"register a duplicate", [&] { manager_->Register(&owner, classId, objectId, factory); },
       {"[D] <Helvar> : Registering object...", classLine, objectLine, factoryLine, ownerLine,
        "[W] <Helvar> : Duplicated object ID.", "[E] <Helvar> : Failed to register object."}},
      {"register without factory", [&] { manager_->Register(&owner, classId, objectId, nullptr); },
       {"[D] <Helvar> : Registering object...", classLine, objectLine,
        "[V] <Helvar> : Object Factory = 0x0000000000000000", ownerLine,
        "[W] <Helvar> : NULL pointer to object factory.", "[E] <Helvar> : Failed to register object."}},
      {"create", [&] { manager_->Create(&other, objectId, HLV_ID_IUnknown, nullptr, &out); },
       {"[D] <Helvar> : Creating object...", objectLine, interfaceLine, otherLine}},
      {"instance", [&] { manager_->Instance(&other, classId, HLV_ID_IUnknown, nullptr, &out); },
       {"[D] <Helvar> : Creating object...", classLine, interfaceLine, otherLine}},
      {"unregister unowned", [&] { manager_->Unregister(&other, classId, objectId); },
       {"[D] <Helvar> : Unregistering object...", classLine, objectLine, otherLine,
        "[W] <Helvar> : Unregistering unowned object.", "[E] <Helvar> : Failed to unregister object."}},
      {"unregister", [&] { manager_->Unregister(&owner, classId, objectId); },
       {"[D] <Helvar> : Unregistering object...", classLine, objectLine, ownerLine,
        "[D] <Helvar> : Object unregistered."}},
      {"unregister a missing object", [&] { manager_->Unregister(&owner, classId, objectId); },
       {"[D] <Helvar> : Unregistering object...", classLine, objectLine, ownerLine,
        "[W] <Helvar> : Object not found.", "[E] <Helvar> : Failed to unregister object."}},
      {"unregister from an unknown class", [&] { manager_->Unregister(&owner, MakeId(0x00050181), objectId); },
       {"[D] <Helvar> : Unregistering object...", "[V] <Helvar> : Class ID = {" + IdText(MakeId(0x00050181)) + "}",
        objectLine, ownerLine, "[W] <Helvar> : Object list is empty.",
        "[E] <Helvar> : Failed to unregister object."}},
      {"clear", [&] { manager_->Clear(&owner); },
       {"[D] <Helvar> : Clearing registered objects...", ownerLine, "[D] <Helvar> : Objects cleared."}},
      {"start and shut down", [&] { manager_->Startup(); manager_->Shutdown(); },
       {"[D] <Helvar> : Starting object manager...", "[D] <Helvar> : Shutting down object manager..."}},
      {"initial twice, clean up, initial",
       [&] {
         ObjectManager::Initial();
         ObjectManager::Cleanup();
         ObjectManager::Initial();
         // Cleanup has destroyed the instance the fixture knew, so the pointer must be fetched
         // again before anything uses it.
         manager_ = ObjectManager::GetInstance();
       },
       {"[I] <Helvar> : Initializing object manager...", "[W] <Helvar> : Object manager already initialized.",
        "[I] <Helvar> : Cleaning up object manager...", "[I] <Helvar> : Initializing object manager...",
        "[I] <Helvar> : Object manager initialized."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level is raised only around the action and lowered once the lines are read, which keeps
    // other output at the fixture's level.
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
    StdoutCapture capture;
    c.action();
    const std::vector<std::string> lines = capture.Lines();
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::ERROR);
    // Compares the whole output in order, so one additional line fails the case. The actions drop
    // their result codes, which other tests check.
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ObjectManagerTest, CleanupReleasesEveryFactoryAndClearsTheInstance) {
  ScriptedFactory* factory = Factory();
  ASSERT_EQ(manager_->Register(&owner, MakeId(0x00050180), MakeId(1), factory), Helvar::S_OK);
  ASSERT_EQ(manager_->Register(&other, MakeId(0x08000000), MakeId(2), factory), Helvar::S_OK);
  // One reference is the fixture's and two belong to registrations by different modules in lists 1
  // and 11. Cleanup, unlike Clear, has to drop them whichever module made them.
  EXPECT_EQ(RefsOf(factory), 3u);
  EXPECT_TRUE(ObjectManager::Cleanup());
  EXPECT_EQ(ObjectManager::GetInstance(), nullptr);
  EXPECT_EQ(RefsOf(factory), 1u);
}

}  // namespace
