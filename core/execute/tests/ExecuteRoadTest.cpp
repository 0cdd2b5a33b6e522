/*
 * Checks the order in which Utils::Execute offers a request to action listeners and filters, and
 * when it falls back to the default action. Each case registers factories with the ObjectManager,
 * executes one request and compares the calls that the created Recorder objects left in g_calls.
 * It then unregisters the factories, because the ObjectManager is shared by the whole suite.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "helvar/IExecute.h"
#include "core/object/tests/RefCountedStub.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/Utils.h"

using namespace Helvar;

namespace {

// Keeps copies of the texts, since the pointers need not outlive the call. A null text is stored
// as an empty one.
struct Call {
  std::string name;
  UI::IWindow* window;
  std::wstring file, params, dir;
  std::int32_t action, show;
};

// Filled in call order by the recorders of a request; the test empties it before it executes.
std::vector<Call> g_calls;
// Counts recorders from constructor to destructor, so a missing Release in the execute code shows
// as a value above zero.
std::atomic<int> g_liveObjects{0};

// An action component that records each request and answers `result`.
class Recorder final : public stubs::RefCountedStub<IExecute> {
 public:
  Recorder(std::string name, HLVRESULT result) : name_(std::move(name)), result_(result) { ++g_liveObjects; }
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IExecute, static_cast<IExecute*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IExecute*>(this)}});
  }
  HLVRESULT Execute(UI::IWindow* window, const wchar_t* file, const wchar_t* params, const wchar_t* dir,
                    std::int32_t action, std::int32_t show) override {
    g_calls.push_back({name_, window, file ? file : L"", params ? params : L"", dir ? dir : L"", action, show});
    return result_;
  }

 private:
  // Private, so that a recorder can only end through its reference count.
  ~Recorder() override { --g_liveObjects; }
  const std::string name_;
  const HLVRESULT result_;
};

// Makes a Recorder per request; `broken` factories fail to create.
class RecorderFactory final : public stubs::RefCountedStub<IObjectFactory> {
 public:
  RecorderFactory(std::string name, HLVRESULT result, bool broken = false)
      : name_(std::move(name)), result_(result), broken_(broken) {}
  // Passes no requester, which the other overload refuses. Only a caller that names its module
  // gets an object.
  HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) override {
    return CreateInstance(nullptr, outer, iid, out);
  }
  HLVRESULT LockServer(bool) override { return S_OK; }
  HLVRESULT CreateInstance(MODULE* requester, IUnknown* outer, const UID& iid, void** out) override {
    *out = nullptr;
    // Fails unless the core passes its own module and asks for no aggregation, so a wrong call
    // looks like a broken factory and its name is missing from the calls.
    if (broken_ || outer || requester != &HLV_MODULE) return E_FAIL;
    auto* object = new Recorder(name_, result_);
    const HLVRESULT hr = object->QueryInterface(iid, out);
    // Gives up the creation reference. The one handed out through `out` keeps the recorder alive;
    // if the query failed, the recorder ends here.
    object->Release();
    return hr;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }

 private:
  const std::string name_;
  const HLVRESULT result_;
  const bool broken_;
};

// `filter` selects the category to register under, and `result` is what the component's Execute
// answers.
struct Component {
  bool filter;
  std::string name;
  HLVRESULT result;
  bool broken = false;
};

struct RoadCase {
  const char* name;
  std::vector<Component> components;  // in registration order
  std::int32_t action;
  HLVRESULT expected;
  std::vector<std::string> calls;
};

class ExecuteRoadTest : public ::testing::TestWithParam<RoadCase> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ObjectManager::Initial()); }
  static void TearDownTestSuite() { ObjectManager::Cleanup(); }
};

// Every component must receive the arguments unchanged, and the names must come in the expected
// order.
TEST_P(ExecuteRoadTest, ListenersThenFiltersThenTheDefault) {
  const RoadCase& c = GetParam();
  ObjectManager& objects = *ObjectManager::GetInstance();
  std::vector<RecorderFactory*> factories;
  int serial = 0;
  for (const Component& component : c.components) {
    auto* factory = new RecorderFactory(component.name, component.result, component.broken);
    UID objectId = HLV_ID_NULL;
    // Numbers the ids 1, 2, 3 and so on, which makes them distinct and lets the unregistering loop
    // rebuild them.
    objectId.Data1 = static_cast<std::uint32_t>(++serial);
    ASSERT_EQ(objects.Register(nullptr, component.filter ? HLV_ID_CActionFilter : HLV_ID_CActionListener, objectId,
                               factory),
              S_OK);
    factories.push_back(factory);
  }
  g_calls.clear();
  // Only compared, never dereferenced: the default action does not receive the window at all.
  auto* window = reinterpret_cast<UI::IWindow*>(0x1234);

  // The document does not exist, so a FILE request that reaches the default action fails and opens
  // nothing.
  EXPECT_EQ(Utils::Execute(window, L"/nonexistent/hlv/a b.txt", L"-p 'x'", L"/tmp", c.action, 3), c.expected);

  std::vector<std::string> names;
  for (const Call& call : g_calls) {
    names.push_back(call.name);
    EXPECT_EQ(call.window, window);
    EXPECT_EQ(call.file, L"/nonexistent/hlv/a b.txt");
    EXPECT_EQ(call.params, L"-p 'x'");
    EXPECT_EQ(call.dir, L"/tmp");
    EXPECT_EQ(call.action, c.action);
    EXPECT_EQ(call.show, 3);
  }
  EXPECT_EQ(names, c.calls);
  EXPECT_EQ(g_liveObjects, 0);  // every component released

  // Starts the numbering again so that each factory gets the id it was registered with.
  serial = 0;
  for (std::size_t i = 0; i < factories.size(); ++i) {
    UID objectId = HLV_ID_NULL;
    objectId.Data1 = static_cast<std::uint32_t>(++serial);
    objects.Unregister(nullptr, c.components[i].filter ? HLV_ID_CActionFilter : HLV_ID_CActionListener, objectId);
    // One reference left means that the ObjectManager and the execute code gave theirs back; the
    // Release below drops the test's own.
    EXPECT_EQ(factories[i]->References(), 1u);
    factories[i]->Release();
  }
}

// In the third case L runs first although it was registered last. A fails, B answers 2, which is
// not negative and ends the search, so C is never created and 2 is returned. In the fifth, the
// filter's E_ACCESSDENIED is replaced by the default action's E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Roads, ExecuteRoadTest,
    ::testing::Values(
        // Action 0's default answers S_FALSE: a 0 proves the filter stopped it.
        RoadCase{"filter_zero_stops_the_default",
                 {{false, "L1", 0}, {false, "L2", 0}, {true, "F1", 0}},
                 ACTION::NONE, S_OK, {"L1", "L2", "F1"}},
        RoadCase{"listener_results_are_ignored", {{false, "L1", 0}, {false, "L2", 7}}, ACTION::NONE, S_FALSE,
                 {"L1", "L2"}},
        RoadCase{"filters_in_order_until_one_takes_it",
                 {{true, "A", E_FAIL}, {true, "B", 2}, {true, "C", 3}, {false, "L", 0}},
                 ACTION::FILE, 2, {"L", "A", "B"}},
        RoadCase{"component_that_cannot_be_created_is_skipped",
                 {{true, "broken", 0, true}, {false, "L", 0}, {true, "F", 4}}, ACTION::FILE, 4, {"L", "F"}},
        RoadCase{"unknown_action_fails_after_everyone_was_asked",
                 {{false, "L", 0}, {true, "F", E_ACCESSDENIED}}, 7, E_FAIL, {"L", "F"}},
        RoadCase{"nobody_registered_missing_document_fails", {}, ACTION::FILE, E_FAIL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
