/*
 * Checks the flat functions against real managers: their answers while the managers are missing,
 * the version and name getters, object registration, execution through an action filter, and
 * logging. One global module stands for the calling plug-in in all of them. The managers are
 * process-wide, so a test that starts them also ends them, with Utils started first and ended
 * last. Factories and stubs are reference counted, and the tests give back the references they
 * created.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/log/tests/StdoutCapture.h"
#include "core/object/tests/RefCountedStub.h"
#include "helvar/Core.h"
#include "helvar/IExecute.h"
#include "helvar/INotification.h"
#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/ObjectFactory.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"

using namespace Helvar;

namespace {

// Ids differ by the first field or the last byte, so two ids may share data1 and still be
// distinct, as (0x00050180, 1) and (0x00050180, 2) are below.
UID MakeId(std::uint32_t data1, std::uint8_t last) {
  UID id{};
  id.Data1 = data1;
  id.Data3 = 0x4A50;
  id.Data4[7] = last;
  return id;
}

ModuleContext g_context(L"/opt/zaq/Plugins/sample", L"/opt/zaq/Configs/sample");
// The context is the last member; Hlv1GetModulePath reads the plug-in path from it. Both globals
// live for the whole process, so what a test traces on the context must be balanced again.
MODULE g_module{{0}, {0}, {0}, &g_context};

// A record that tells when it is destroyed.
class WatchedEvent : public Event {
 public:
  // The flag belongs to the caller and has to outlive the record.
  explicit WatchedEvent(bool* destroyed) : Event(0x7001, 40), destroyed_(destroyed) {}
  // Deletes the record, so it must have been made with new; the flag is set first because the
  // member is gone afterwards.
  void Destroy() override {
    *destroyed_ = true;
    delete this;
  }

 private:
  bool* destroyed_;
};

// Starts with one reference, which ExpectNothingToForwardTo uses to prove that a failed queue call
// keeps none.
class Task final : public stubs::RefCountedStub<IRunnable> {
 public:
  HLVRESULT Run(IUnknown*) override { return S_OK; }
};

class Notice final : public stubs::RefCountedStub<INotification> {
 public:
  HLVRESULT OnShow(UI::Window*, wxString*, UI::Bitmap*) override { return S_OK; }
  HLVRESULT OnClick() override { return 0; }
};

// Every flat function whose manager is missing, and every null module.
void ExpectNothingToForwardTo() {
  auto* task = new Task;
  Event event(0x7001, 40);
  bool destroyed = false;
  // Starts as a non-null marker: a failing create call that cleared or set the pointer would show
  // up in the last comparison.
  void* out = &g_module;
  const UID classId = MakeId(0x00050180, 1), objectId = MakeId(0xC0FFEE, 1);
  EXPECT_EQ(E_FAIL, Hlv1BindEvent(nullptr, 1, &g_module));
  EXPECT_EQ(E_FAIL, Hlv1UnbindEvent(nullptr, 1, &g_module));
  EXPECT_EQ(E_FAIL, Hlv1ProcessEvent(nullptr, event));
  // The record changes hands even when the call fails, so the caller must not destroy it
  // afterwards.
  EXPECT_EQ(E_FAIL, Hlv1QueueEvent(nullptr, new WatchedEvent(&destroyed), &g_module));
  EXPECT_TRUE(destroyed) << "a record handed over is not leaked";
  EXPECT_EQ(E_FAIL, Hlv1QueueTask(task, nullptr, nullptr, 0, &g_module));
  EXPECT_EQ(E_FAIL, Hlv1QueueTask(task, nullptr, nullptr, 0, &g_module)) << "the instance lock was given back";
  EXPECT_EQ(1u, task->References());
  EXPECT_EQ(E_FAIL, Hlv1Sound(0, SOUND::ButtonClick));
  // The reserved value is checked before the manager, hence E_NOTIMPL here and not E_FAIL although
  // no manager runs.
  EXPECT_EQ(E_NOTIMPL, Hlv1Sound(1, SOUND::ButtonClick));
  EXPECT_EQ(E_FAIL, Hlv1CreateObject(classId, objectId, HLV_ID_IUnknown, nullptr, &out, &g_module));
  EXPECT_EQ(E_FAIL, Hlv1RegisterObject(classId, objectId, nullptr, &g_module));
  EXPECT_EQ(E_FAIL, Hlv1UnregisterObject(classId, objectId, &g_module));
  // The managers are missing here too, so E_INVALIDARG proves that the module is checked first.
  EXPECT_EQ(E_INVALIDARG, Hlv1CreateObject(classId, objectId, HLV_ID_IUnknown, nullptr, &out, nullptr));
  EXPECT_EQ(E_INVALIDARG, Hlv1RegisterObject(classId, objectId, nullptr, nullptr));
  EXPECT_EQ(E_INVALIDARG, Hlv1UnregisterObject(classId, objectId, nullptr));
  EXPECT_EQ(E_INVALIDARG, Hlv1Execute(nullptr, L"/bin/true", L"", L"", 1, 1, nullptr));
  EXPECT_EQ(nullptr, Hlv1PluginInstance(&g_module));
  EXPECT_EQ(nullptr, Hlv1PluginInstance(nullptr));
  EXPECT_EQ(nullptr, Hlv1GetModulePath(nullptr));
  // A module that exists but has no context is answered like a null module.
  MODULE bare{{0}, {0}, {0}, nullptr};
  EXPECT_EQ(nullptr, Hlv1GetModulePath(&bare));
  EXPECT_STREQ(L"/opt/zaq/Plugins/sample", Hlv1GetModulePath(&g_module));
  EXPECT_EQ(E_NOTIMPL, Hlv1Toast());
  EXPECT_EQ(E_NOTIMPL, Hlv1Message());
  EXPECT_EQ(E_NOTIMPL, Hlv1Dialog());
  EXPECT_EQ(E_FAIL, Hlv1Balloon(L"title", L"text")) << "no tray icon";
  auto* notice = new Notice;
  EXPECT_EQ(E_INVALIDARG, Hlv1Notify(nullptr));
  EXPECT_EQ(E_FAIL, Hlv1Notify(notice)) << "no bubble";
  EXPECT_EQ(1u, notice->References());
  notice->Release();
  EXPECT_EQ(&g_module, out) << "no call wrote the out pointer";
  task->Release();
}

class FlatManagersTest : public testing::Test {
 protected:
  void SetUp() override { Log::GetInstance().SetLogLevel(LOG::ERROR); }
};

// Runs the same expectations twice. The second pass proves that the clean-up leaves no stale
// manager behind which a flat function would still call.
TEST_F(FlatManagersTest, MissingManagersAndNullModulesBeforeStartAndAfterCleanup) {
  {
    SCOPED_TRACE("before start");
    ExpectNothingToForwardTo();
  }
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  ASSERT_TRUE(TaskManager::Initial());
  // Utils goes last, after the managers that were started on top of it.
  ObjectManager::Cleanup();
  TaskManager::Cleanup();
  Utils::Cleanup();
  {
    SCOPED_TRACE("after clean-up");
    ExpectNothingToForwardTo();
  }
}

// The getters return the pointer they were given, so the result can be used directly in an
// expression.
TEST_F(FlatManagersTest, VersionsAreTheCoresAndTheHosts) {
  VERSION version{};
  EXPECT_EQ(&version, HlvVerCodeCore(&version));
  EXPECT_EQ(0, CompareVersion(VERSION{0, 3, 2, 44200}, version));
  EXPECT_STREQ(L"Beta 1 Update 2 x64", HlvVerNameCore());
  EXPECT_STREQ(L"Helvar", HlvGetCoreName());
  // The host's strings are empty until SetHostInfo runs, so nothing earlier in the process may
  // have set them.
  EXPECT_STREQ(L"", HlvGetHostName());
  EXPECT_STREQ(L"", HlvVerNameHost());

  Core::SetHostInfo(L"ZAQ Utils", L"Preview", L"1.2.3.4", VERSION{1, 2, 3, 4});
  EXPECT_EQ(&version, HlvVerCodeHost(&version));
  EXPECT_EQ(0, CompareVersion(VERSION{1, 2, 3, 4}, version));
  EXPECT_STREQ(L"ZAQ Utils", HlvGetHostName());
  EXPECT_STREQ(L"Preview", HlvVerNameHost());
}

// A factory that records which registration made each object; the object
// is the factory itself.
class NamedFactory final : public FactoryT<&g_module> {
 public:
  // The list is shared by the fixture's factories and not owned; it must outlive them.
  NamedFactory(std::string name, std::vector<std::string>* made) : name_(std::move(name)), made_(made) {}
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID&, void** out) override {
    made_->push_back(name_);
    // The caller receives a reference of its own and releases it like that of a new object.
    // Without this line the release in Create would use up the fixture's reference.
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }

 private:
  std::string name_;
  std::vector<std::string>* made_;
};

// Starts Utils and the object manager for a test and keeps the factories it makes. The factories
// write their names to made_, which tells Create which registration answered.
class FlatObjectsTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::GetInstance().SetLogLevel(LOG::ERROR);
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(ObjectManager::Initial());
  }
  void TearDown() override {
    // The manager is ended while the factories still hold the fixture's references; those are
    // given back last, so no factory dies while it may still be registered.
    ObjectManager::Cleanup();
    Utils::Cleanup();
    for (NamedFactory* factory : factories_) factory->Release();
  }

  NamedFactory* Factory(const std::string& name) {
    // The fixture keeps the creation reference, so a test may pass the result straight to
    // Hlv1RegisterObject.
    factories_.push_back(new NamedFactory(name, &made_));
    return factories_.back();
  }
  // The name of the registration that made the object, "" on failure.
  std::string Create(const UID& classId, const UID& objectId) {
    IUnknown* object = nullptr;
    // Remembered so that a call that succeeds without reaching a factory gives "?" and not the
    // name left by an earlier call.
    std::size_t before = made_.size();
    if (Failed(Hlv1CreateObject(classId, objectId, HLV_ID_IUnknown, nullptr, reinterpret_cast<void**>(&object),
                                &g_module))) {
      return "";
    }
    // Gives back the reference taken in CreateInstance; the factory itself stays alive through the
    // fixture.
    object->Release();
    return made_.size() > before ? made_.back() : "?";
  }

  std::vector<std::string> made_;
  std::vector<NamedFactory*> factories_;
};

TEST_F(FlatObjectsTest, CreateRegisterAndUnregister) {
  // The two class ids differ in their last byte alone, so a lookup that compared less than the
  // whole id would mix them up.
  const UID first = MakeId(0x00050180, 1), second = MakeId(0x00050180, 2);
  const UID a = MakeId(0xA, 1), b = MakeId(0xB, 1), c = MakeId(0xC, 1);
  ASSERT_EQ(S_OK, Hlv1RegisterObject(first, a, Factory("a"), &g_module));
  ASSERT_EQ(S_OK, Hlv1RegisterObject(first, b, Factory("b"), &g_module));
  ASSERT_EQ(S_OK, Hlv1RegisterObject(second, c, Factory("c"), &g_module));

  EXPECT_EQ("a", Create(first, HLV_ID_NULL)) << "a null object id takes the class's first registration";
  EXPECT_EQ("c", Create(second, HLV_ID_NULL));
  // b was registered under first; asking with second still finds it.
  EXPECT_EQ("b", Create(second, b)) << "an object id ignores the class id";

  ASSERT_EQ(S_OK, Hlv1UnregisterObject(first, a, &g_module));
  EXPECT_EQ("", Create(first, a));
  // With a gone, b is the first registration left for the class, so the null object id now leads
  // to it.
  EXPECT_EQ("b", Create(first, HLV_ID_NULL));
  EXPECT_EQ("c", Create(second, c)) << "one real id removes only that pair";

  ASSERT_EQ(S_OK, Hlv1UnregisterObject(HLV_ID_NULL, HLV_ID_NULL, &g_module));
  EXPECT_EQ("", Create(first, b));
  EXPECT_EQ("", Create(second, HLV_ID_NULL));
  EXPECT_EQ("", Create(second, c)) << "both ids null remove every registration of the module";
}

struct ExecuteCall {
  std::wstring file, params, dir;
  std::int32_t action, show;
};
// Global because the filters are made inside the factory and the test never holds one to ask.
std::vector<ExecuteCall> g_executed;

// An action filter that takes every request over.
class RecordingFilter final : public stubs::RefCountedStub<IExecute> {
 public:
  // Both ids are answered through the IExecute base, so they yield the same pointer.
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IExecute, static_cast<IExecute*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IExecute*>(this)}});
  }
  HLVRESULT Execute(UI::IWindow*, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                    std::int32_t action, std::int32_t show) override {
    g_executed.push_back({file, params, dir, action, show});
    // A value other than S_OK and the error codes tested here, so the test can see that the
    // filter's own result reaches the caller.
    return 3;
  }
};

class FilterFactory final : public FactoryT<&g_module> {
 public:
  using FactoryT::CreateInstance;
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override {
    // The new filter holds one creation reference. The query adds the caller's on success, and the
    // release then leaves the caller as sole owner; if the query fails, the release frees the
    // filter.
    auto* filter = new RecordingFilter;
    HLVRESULT result = filter->QueryInterface(iid, out);
    filter->Release();
    return result;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }
};

TEST_F(FlatObjectsTest, ExecuteGoesThroughTheActionFilters) {
  auto* factory = new FilterFactory;
  ASSERT_EQ(S_OK, Hlv1RegisterObject(HLV_ID_CActionFilter, MakeId(0xF1, 1), factory, &g_module));
  g_executed.clear();
  // The blank in the path and the other arguments must arrive unchanged, without quoting or
  // splitting.
  EXPECT_EQ(3, Hlv1Execute(nullptr, L"/srv/a b.txt", L"--x", L"/srv", ACTION::FILE, 5, &g_module));
  ASSERT_EQ(1u, g_executed.size());
  EXPECT_EQ(L"/srv/a b.txt", g_executed[0].file);
  EXPECT_EQ(L"--x", g_executed[0].params);
  EXPECT_EQ(L"/srv", g_executed[0].dir);
  EXPECT_EQ(ACTION::FILE, g_executed[0].action);
  EXPECT_EQ(5, g_executed[0].show);
  // The null module is stopped before the filters run, so the list still holds one call.
  EXPECT_EQ(E_INVALIDARG, Hlv1Execute(nullptr, L"/srv/a b.txt", L"", L"", ACTION::FILE, 5, nullptr));
  EXPECT_EQ(1u, g_executed.size());
  // Ends the manager before the test gives up its factory, which is not in the fixture's list.
  // TearDown calls Cleanup again, so a second call has to be harmless.
  ObjectManager::Cleanup();
  factory->Release();
}

// Turns variadic arguments into a va_list, which is what HlvLogMessageV takes.
void LogThroughList(LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  HlvLogMessageV(level, tag, format, args);
  va_end(args);
}

// Covers both log functions. In these formats %s takes a wide string just as %ls does, whereas
// standard wprintf would read a narrow one.
TEST(FlatLogTest, DestructorFormatLogsWholeWords) {
  Log::GetInstance().SetLogLevel(LOG::VERBOSE);
  StdoutCapture capture;
  HlvLogMessage(LOG::VERBOSE, Log::TAG_DESTRUCT, Log::FMT_DESTRUCT, L"BoxBase", L"BoxBase");
  LogThroughList(LOG::INFORMATION, L"Sample", L"%s has %d items, %ls", L"Menu", 3, L"wide");
  std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("[V] <__DESTRUCTOR__> : BoxBase::~BoxBase() called.", lines[0]);
  EXPECT_EQ("[I] <Sample> : Menu has 3 items, wide", lines[1]);
}

TEST(FlatLogTest, TraceObjectCountsOrWarnsOnce) {
  Log::GetInstance().SetLogLevel(LOG::VERBOSE);
  ASSERT_TRUE(Utils::Initial());
  const UID id = MakeId(0x7, 7);
  // Capturing starts after Utils, which keeps messages from its start out of the compared lines.
  StdoutCapture capture;
  // A null module is survived: it logs the one warning expected below and counts nothing.
  HlvTraceObject(nullptr, id, 1);
  HlvTraceObject(&g_module, id, 1);
  HlvTraceObject(&g_module, id, 1);
  HlvTraceObject(&g_module, id, -1);
  EXPECT_EQ(std::vector<std::string>{"[W] <Helvar> : Null pointer to reference module, object not traced."},
            capture.Lines());
  // The deltas so far are 1 + 1 - 1 = 1; the call with the null module has no share in it.
  EXPECT_EQ(1, g_context.ReferenceCount(id));
  // Brings the count back to 0, since the context outlives this test.
  HlvTraceObject(&g_module, id, -1);
  Utils::Cleanup();
}

}  // namespace
