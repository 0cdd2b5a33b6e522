/*
 * Drives the object wrappers, the factory and UnknownImpl through a small Probe class that counts
 * its own constructions and destructions. Two module records keep the roles apart: implementer
 * counts live objects, while the context of the module that asks for an object traces it. The
 * counters are globals that carry over from test to test, so SetUp takes a snapshot. A typical
 * test creates an object, gives back every reference and compares a new snapshot with the first.
 */
#include "helvar/ObjectFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FakeTraceHeap.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"
#include "helvar/UnknownImpl.h"

namespace {

using Helvar::AggregableObjectT;
using Helvar::IUnknown;
using Helvar::MODULE;
using Helvar::ModuleContext;
using Helvar::ObjectFactoryT;
using Helvar::ObjectT;
using Helvar::UID;

UID MakeId(std::uint32_t data1) {
  UID id{};
  id.Data1 = data1;
  id.Data2 = 0x7E57;
  return id;
}

const UID IID_IProbe = MakeId(0x11111111);
const UID IID_INever = MakeId(0x22222222);
// STATIC_OBJECT_INFO below reads this id during dynamic initialization, which runs in order of
// definition within one source file, so the ids must stay above it.
const UID OID_PROBE = MakeId(0x33333333);

class IProbe : public IUnknown {
 public:
  virtual int Value() = 0;

 protected:
  ~IProbe() = default;
};

// The implementing module (a plug-in's record with a field of its own) and
// the module that asks for objects, each with its own trace context.
struct PluginModule : MODULE {
  const char* name;
};
ModuleContext implementerContext(nullptr, nullptr);
PluginModule implementer{{{0}, {0}, {0}, &implementerContext}, "probe plug-in"};
ModuleContext requesterContext(nullptr, nullptr);
MODULE requester{{0}, {0}, {0}, &requesterContext};

// What a class writes: its answer list and its static record.
class Probe : public IProbe {
 public:
  static const Helvar::OBJECT_INFO STATIC_OBJECT_INFO;
  static int constructed;
  static int destroyed;
  static int countedDuringConstruction;

  explicit Probe(int value = 7) : value_(value) {
    ++constructed;
    countedDuringConstruction = implementer.objects.load();
  }
  virtual ~Probe() { ++destroyed; }

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    // Both entries go through the IProbe base and give the same address, so asking for IUnknown
    // returns the very pointer that asking for IProbe does.
    return Helvar::AnswerQuery(iid, out,
                               {{HLV_ID_IUnknown, static_cast<IProbe*>(this)}, {IID_IProbe, static_cast<IProbe*>(this)}});
  }
  int Value() override { return value_; }

 private:
  int value_;
};

const Helvar::OBJECT_INFO Probe::STATIC_OBJECT_INFO = {
    Helvar::CORE_OBJECT_SDK, MakeId(0x00050180), OID_PROBE, {1, 0, 0, 0}, L"Probe", L"Test probe", nullptr};
int Probe::constructed = 0;
int Probe::destroyed = 0;
int Probe::countedDuringConstruction = 0;

using PlainProbe = ObjectT<Probe, &implementer>;
using AggregableProbe = AggregableObjectT<Probe, &implementer>;

// A controlling object that hands every interface but IUnknown to the
// aggregated object it holds. It lives on the stack: its count is only read.
class Outer final : public IUnknown {
 public:
  // Only IUnknown is answered here, which makes this object the identity of the pair. Other ids go
  // to inner, so inner must be set before one of them is asked for.
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    if (iid == HLV_ID_IUnknown) return Helvar::AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
    return inner->QueryInterface(iid, out);
  }
  std::uint32_t AddRef() override { return ++refs; }
  // Reaching zero deletes nothing, since the object is on the stack. The count is not atomic, so
  // only one thread may use it.
  std::uint32_t Release() override { return --refs; }

  std::uint32_t refs = 1;
  IUnknown* inner = nullptr;
};

// Every count the wrappers touch, to compare before and after a call.
struct Counts {
  int objects;
  int traced;
  size_t traceRows;
  int nodes;
  int alive;

  // Reads the requester's context only. Traces in the implementer's context and the lock count are
  // outside the snapshot, so a test that changes them has to check them itself.
  static Counts Now() {
    wxVector<Helvar::ObjectRefInfo> rows;
    requesterContext.ReferenceStatistics(rows);
    return {implementer.objects.load(), requesterContext.ReferenceCount(OID_PROBE), rows.size(),
            FakeTraceHeap::blocks.load(), Probe::constructed - Probe::destroyed};
  }
  bool operator==(const Counts& o) const {
    return objects == o.objects && traced == o.traced && traceRows == o.traceRows && nodes == o.nodes &&
           alive == o.alive;
  }
};

class ObjectWrapperTest : public ::testing::Test {
 protected:
  // Verbose level keeps the level filter from hiding lines that a test captures. The snapshot is
  // needed because Probe's totals are not reset between tests.
  void SetUp() override {
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
    before_ = Counts::Now();
  }
  Counts before_{};
};

// Two unchecked downcasts from the interface to the wrapper: Object must be the wrapper type that
// the probe was created as, or the behaviour is undefined.
template <class Object>
Object* WrapperOf(IProbe* probe) {
  return static_cast<Object*>(static_cast<Probe*>(probe));
}

// Follows one object to its last Release. The count is 1 after Create, 2 after AddRef and 3 after
// QueryInterface, so the three releases return 2, 1 and 0.
TEST_F(ObjectWrapperTest, CreateCountsTracesAndReleaseRestores) {
  void* out = nullptr;
  ASSERT_EQ(PlainProbe::Create(&requester, nullptr, IID_IProbe, &out), Helvar::S_OK);
  auto* probe = static_cast<IProbe*>(out);
  EXPECT_EQ(probe->Value(), 7);
  EXPECT_EQ(implementer.objects.load(), before_.objects + 1);
  EXPECT_EQ(Probe::countedDuringConstruction, before_.objects + 1) << "counted before the class's constructor";
  EXPECT_EQ(requesterContext.ReferenceCount(OID_PROBE), 1);
  EXPECT_EQ(implementerContext.ReferenceCount(OID_PROBE), 0) << "the requester traces, not the implementer";
  auto* wrapper = WrapperOf<PlainProbe>(probe);
  EXPECT_EQ(wrapper->GetModule(), &requester);
  EXPECT_EQ(wrapper->GetRefCount(), 1);

  EXPECT_EQ(probe->AddRef(), 2u);
  void* again = nullptr;
  ASSERT_EQ(probe->QueryInterface(HLV_ID_IUnknown, &again), Helvar::S_OK);
  EXPECT_EQ(again, out);
  EXPECT_EQ(probe->Release(), 2u);
  EXPECT_EQ(probe->Release(), 1u);
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_TRUE(Counts::Now() == before_);
}

TEST_F(ObjectWrapperTest, ConstructorArgumentsReachTheClass) {
  void* out = nullptr;
  ASSERT_EQ(PlainProbe::Create(&requester, nullptr, IID_IProbe, &out, 42), Helvar::S_OK);
  EXPECT_EQ(static_cast<IProbe*>(out)->Value(), 42);
  static_cast<IProbe*>(out)->Release();
  EXPECT_TRUE(Counts::Now() == before_);
}

TEST_F(ObjectWrapperTest, FailedCreatesLeaveEveryCountUnchanged) {
  ObjectFactoryT<PlainProbe> plain;
  ObjectFactoryT<AggregableProbe> aggregable;
  Outer outer;
  // One failing request. constructed is the number of Probes built on the way: 1 where the failure
  // shows only when the finished object is asked for the interface, 0 where the arguments alone
  // rule the request out.
  struct Case {
    const char* name;
    Helvar::IObjectFactory* factory;
    IUnknown* outer;
    const UID& iid;
    bool nullOut;
    HLVRESULT expected;
    int constructed;
  };
  const Case cases[] = {
      {"outer on a plain class, IUnknown", &plain, &outer, HLV_ID_IUnknown, false, Helvar::CLASS_E_NOAGGREGATION, 0},
      {"outer on a plain class, own interface", &plain, &outer, IID_IProbe, false, Helvar::CLASS_E_NOAGGREGATION, 0},
      {"interface the class does not answer", &plain, nullptr, IID_INever, false, Helvar::E_NOINTERFACE, 1},
      {"null out pointer", &plain, nullptr, IID_IProbe, true, Helvar::E_INVALIDARG, 0},
      {"outer with an interface other than IUnknown", &aggregable, &outer, IID_IProbe, false,
       Helvar::CLASS_E_NOAGGREGATION, 0},
      {"outer with an unknown interface", &aggregable, &outer, IID_INever, false, Helvar::CLASS_E_NOAGGREGATION, 0},
      {"aggregable class, interface it does not answer", &aggregable, nullptr, IID_INever, false,
       Helvar::E_NOINTERFACE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int constructedBefore = Probe::constructed;
    void* out = &outer;  // must be overwritten with null
    EXPECT_EQ(c.factory->CreateInstance(&requester, c.outer, c.iid, c.nullOut ? nullptr : &out), c.expected);
    if (!c.nullOut) {
      EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(Probe::constructed - constructedBefore, c.constructed);
    // Also proves that a Probe built for a failing request was destroyed again. Both factories are
    // alive here, so a factory is not counted among its module's objects.
    EXPECT_TRUE(Counts::Now() == before_);
  }
  EXPECT_EQ(outer.refs, 1u);
}

// With no requester there is no context to trace in, yet the object is created and counted in
// implementer. The warning appears twice, since destruction would have to take the trace back as
// well.
TEST_F(ObjectWrapperTest, NullRequesterCreatesAndWarnsAtCreationAndDestruction) {
  void* out = nullptr;
  const std::vector<std::string> warning{"[W] <Helvar> : Null pointer to reference module, object not traced."};
  {
    StdoutCapture capture;
    ASSERT_EQ(PlainProbe::Create(nullptr, nullptr, IID_IProbe, &out), Helvar::S_OK);
    EXPECT_EQ(capture.Lines(), warning);
  }
  EXPECT_EQ(implementer.objects.load(), before_.objects + 1);
  StdoutCapture capture;
  static_cast<IProbe*>(out)->Release();
  EXPECT_EQ(capture.Lines(), warning);
  EXPECT_TRUE(Counts::Now() == before_);
}

// Outer and Probe form one object with two counts. References to Probe's own interfaces go to
// outer.refs, which runs 1, 2, 3, 4 and back to 1, while the wrapper's own count covers only the
// inner unknown.
TEST_F(ObjectWrapperTest, AggregatedObjectForwardsToTheOuterObject) {
  Outer outer;
  void* out = nullptr;
  ASSERT_EQ(AggregableProbe::Create(&requester, &outer, HLV_ID_IUnknown, &out), Helvar::S_OK);
  outer.inner = static_cast<IUnknown*>(out);
  EXPECT_NE(out, static_cast<void*>(&outer));
  EXPECT_EQ(outer.refs, 1u) << "the inner unknown's reference is its own";
  EXPECT_EQ(requesterContext.ReferenceCount(OID_PROBE), 1);

  // An interface asked through the outer object is counted by the outer object.
  void* asked = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_IProbe, &asked), Helvar::S_OK);
  auto* probe = static_cast<IProbe*>(asked);
  auto* wrapper = WrapperOf<AggregableProbe>(probe);
  EXPECT_EQ(outer.refs, 2u);
  EXPECT_EQ(wrapper->GetRefCount(), 1);
  EXPECT_EQ(probe->AddRef(), 3u);
  // The object's identity is the controlling unknown.
  void* identity = nullptr;
  ASSERT_EQ(probe->QueryInterface(HLV_ID_IUnknown, &identity), Helvar::S_OK);
  EXPECT_EQ(identity, static_cast<void*>(&outer));
  EXPECT_EQ(outer.refs, 4u);
  probe->Release();
  probe->Release();
  probe->Release();
  EXPECT_EQ(outer.refs, 1u);

  // The inner unknown answers IUnknown with itself and counts on its own.
  void* inner = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(HLV_ID_IUnknown, &inner), Helvar::S_OK);
  EXPECT_EQ(inner, out);
  EXPECT_EQ(wrapper->GetRefCount(), 2);
  EXPECT_EQ(outer.inner->Release(), 1u);
  EXPECT_EQ(Probe::constructed - Probe::destroyed, before_.alive + 1);
  EXPECT_EQ(outer.inner->Release(), 0u);  // destroys the whole object
  EXPECT_EQ(outer.refs, 1u);
  EXPECT_TRUE(Counts::Now() == before_);
}

// Without an outer object the inner unknown is the identity, and references through it and through
// IProbe share one count: 1 after Create, 2 after the query, then 1 and 0.
TEST_F(ObjectWrapperTest, AggregableObjectWithoutOuterControlsItself) {
  void* out = nullptr;
  ASSERT_EQ(AggregableProbe::Create(&requester, nullptr, IID_IProbe, &out), Helvar::S_OK);
  auto* probe = static_cast<IProbe*>(out);
  auto* wrapper = WrapperOf<AggregableProbe>(probe);
  EXPECT_EQ(wrapper->GetRefCount(), 1);
  void* identity = nullptr;
  ASSERT_EQ(probe->QueryInterface(HLV_ID_IUnknown, &identity), Helvar::S_OK);
  EXPECT_EQ(identity, static_cast<void*>(wrapper->GetInner()));
  EXPECT_EQ(wrapper->GetRefCount(), 2);
  EXPECT_EQ(static_cast<IUnknown*>(identity)->Release(), 1u);
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_TRUE(Counts::Now() == before_);
}

TEST_F(ObjectWrapperTest, FactoryAnswersItsInterfacesAndUsesItsOwnModuleForClassicCreate) {
  auto* factory = new ObjectFactoryT<PlainProbe>;
  EXPECT_EQ(factory->GetInfo(), &Probe::STATIC_OBJECT_INFO);
  // Starts with the reference from new and grows by one for each successful query, to 4; the
  // releases at the end must then return 3, 2, 1 and 0.
  std::uint32_t expectedRefs = 1;
  for (const UID* iid : {&HLV_ID_IObjectFactory, &HLV_ID_IClassFactory, &HLV_ID_IUnknown}) {
    void* out = nullptr;
    ASSERT_EQ(factory->QueryInterface(*iid, &out), Helvar::S_OK);
    EXPECT_EQ(out, static_cast<void*>(static_cast<Helvar::IObjectFactory*>(factory)));
    ++expectedRefs;
  }
  void* none = factory;
  EXPECT_EQ(factory->QueryInterface(IID_IProbe, &none), Helvar::E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  void* out = nullptr;
  // The class factory interface has no requester parameter, so the factory uses its own module:
  // implementer is then both the module that counts and the one whose context traces.
  Helvar::IClassFactory* classic = factory;
  ASSERT_EQ(classic->CreateInstance(nullptr, IID_IProbe, &out), Helvar::S_OK);
  EXPECT_EQ(implementerContext.ReferenceCount(OID_PROBE), 1);
  EXPECT_EQ(WrapperOf<PlainProbe>(static_cast<IProbe*>(out))->GetModule(), &implementer);
  static_cast<IProbe*>(out)->Release();
  EXPECT_EQ(implementerContext.ReferenceCount(OID_PROBE), 0);

  // Two locks and one unlock must leave a difference of one, so locks add up rather than switch a
  // flag. The last unlock restores the count, which Counts does not cover.
  const int locks = implementer.locks.load();
  factory->LockServer(true);
  factory->LockServer(true);
  EXPECT_EQ(factory->LockServer(false), Helvar::S_OK);
  EXPECT_EQ(implementer.locks.load(), locks + 1);
  factory->LockServer(false);

  while (expectedRefs > 1) EXPECT_EQ(factory->Release(), --expectedRefs);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_TRUE(Counts::Now() == before_);
}

// UnknownImpl counts in uiObjects of HLV_MODULE from construction to the last Release. The
// widget's reference count goes to 2 with the successful query, stays there after the failed one
// and then falls to 0.
TEST_F(ObjectWrapperTest, UnknownImplCountsToolkitObjectsInTheCoreModule) {
  ASSERT_NE(HLV_MODULE.context, nullptr);
  EXPECT_EQ(HLV_MODULE.context->GetPath(), nullptr);
  EXPECT_EQ(HLV_MODULE.context->GetConfig(), nullptr);

  class Widget : public Helvar::UnknownImpl {};
  const int before = HLV_MODULE.uiObjects.load();
  auto* widget = new Widget;
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before + 1);
  void* out = nullptr;
  ASSERT_EQ(widget->QueryInterface(HLV_ID_IUnknown, &out), Helvar::S_OK);
  EXPECT_EQ(out, static_cast<void*>(static_cast<IUnknown*>(widget)));
  out = widget;
  EXPECT_EQ(widget->QueryInterface(IID_IProbe, &out), Helvar::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(widget->Release(), 1u);
  EXPECT_EQ(widget->Release(), 0u);
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), before);
}

// Eight threads take and drop references on one object and trace on one
// context; afterwards every count is exact and exactly one Release saw zero.
TEST_F(ObjectWrapperTest, ConcurrentReferencesAndTracesStayExact) {
  constexpr int THREADS = 8;
  constexpr int ROUNDS = 20000;
  // Eight threads over four ids put two threads on each id, so they contend for the same trace;
  // the expected counts below rely on that factor of two.
  const UID ids[] = {MakeId(0x100), MakeId(0x200), MakeId(0x300), MakeId(0x400)};
  void* out = nullptr;
  ASSERT_EQ(PlainProbe::Create(&requester, nullptr, IID_IProbe, &out), Helvar::S_OK);
  auto* probe = static_cast<IProbe*>(out);

  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < ROUNDS; ++i) {
        probe->AddRef();
        ModuleContext::TraceObject(&requester, ids[t % 4], +1);
        // Odd rounds undo what they took and even rounds keep it, for a net 10000 per thread. A
        // thread drops only references of its own, so the creator's reference keeps the object
        // alive throughout.
        if (i % 2) {
          probe->Release();
          ModuleContext::TraceObject(&requester, ids[t % 4], -1);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 1 + 8 * 20000 / 2 gives 80001 references, and each id holds 2 * 10000 = 20000 traces. The
  // halving holds only for an even ROUNDS.
  EXPECT_EQ(WrapperOf<PlainProbe>(probe)->GetRefCount(), 1 + THREADS * ROUNDS / 2);
  for (const UID& id : ids) EXPECT_EQ(requesterContext.ReferenceCount(id), 2 * ROUNDS / 2);
  EXPECT_EQ(requesterContext.ReferenceCount(OID_PROBE), 1);

  // Drop every reference at once from all threads.
  probe->Release();
  // The creator's reference is gone, leaving 80000 for 8 threads with 10000 releases each, so
  // exactly one of those releases reaches zero.
  std::atomic<int> sawZero{0};
  threads.clear();
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < ROUNDS / 2; ++i) {
        ModuleContext::TraceObject(&requester, ids[t % 4], -1);
        if (probe->Release() == 0) ++sawZero;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(sawZero.load(), 1);
  EXPECT_TRUE(Counts::Now() == before_);
  for (const UID& id : ids) EXPECT_EQ(requesterContext.ReferenceCount(id), 0);
}

}  // namespace
