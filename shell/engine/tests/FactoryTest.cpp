// RenderEngine::Create, Cleanup and EnumAdapters, with EGL's device list and
// its presence changed through the loader the engine takes its entry points
// from.
#include <wx/arrstr.h>

#include <cstring>

#include "helvar/Core.h"
#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::InOrder;
using testing::LogCapture;

using QueryDevices = unsigned (*)(int, void**, int*);

// EGL listing its one device twice: two adapters that both work.
unsigned TwoDevices(int capacity, void** devices, int* count) {
  // Asks the core directly, since the engine's loader would hand back this same function.
  auto real = reinterpret_cast<QueryDevices>(DynamicLibraryManager::GetEglProcAddress("eglQueryDevicesEXT"));
  void* first[1] = {nullptr};
  int found = 0;
  if (!real(1, first, &found) || found < 1) return 0;
  // A null array is EGL's way of asking only for the count, so a caller can size its array before
  // the second call.
  if (!devices) {
    *count = 2;
    return 1;
  }
  *count = capacity < 2 ? capacity : 2;
  // Both slots get the same handle, so adapters 0 and 1 are the same device and either can start
  // an engine.
  for (int i = 0; i < *count; ++i) devices[i] = first[0];
  return 1;
}

// Replaces a single entry point; every other name resolves through the core's binding.
void* TwoDevicesLoader(const char* name) {
  if (std::strcmp(name, "eglQueryDevicesEXT") == 0) return reinterpret_cast<void*>(&TwoDevices);
  return DynamicLibraryManager::GetEglProcAddress(name);
}

void* NoEglLoader(const char*) { return nullptr; }

using FactoryTest = EngineTest;

// Create compares adapters: the same one keeps the engine, size included, while a different one
// tears it down and builds anew. The doubled device list makes adapter 1 exist even on a machine
// with one device.
TEST_F(FactoryTest, SameAdapterKeepsTheEngineAnotherReplacesIt) {
  RenderEngineGL::SetProcLoader(&TwoDevicesLoader);
  ASSERT_TRUE(RenderEngine::Create(nullptr, 64, 48, 1, 0));
  RenderEngine* first = RenderEngine::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetPickingSphere(), nullptr);
  EXPECT_EQ(first->GetFeatures().reserved1, 1);
  {
    LogCapture log;
    // Asks for 320 x 200 on purpose. The frame read below must still be 64 wide, which shows that
    // the new size was ignored.
    EXPECT_TRUE(RenderEngine::Create(nullptr, 320, 200, 1, 0));
    EXPECT_TRUE(InOrder(log.Lines(), {"Initializing render engine...", "Render engine already initialized."}));
  }
  EXPECT_EQ(RenderEngine::GetInstance(), first);
  const RenderFrame* frame = static_cast<RenderEngineGL*>(first)->GetDC(false);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 64u) << "Create keeps the size; Resize changes it";

  LogCapture log;
  EXPECT_TRUE(RenderEngine::Create(nullptr, 64, 48, 1, 1));
  // The order matters here: the old engine's destruction must be logged before the new one starts
  // to initialize.
  EXPECT_TRUE(InOrder(log.Lines(), {"Initializing render engine...", "Cleaning up render engine...",
                                    "Direct3D renderer destroyed", "Initializing Direct3D 9 render engine...",
                                    "Target adapter = 1", "Direct3D 9 render engine initialized.",
                                    "Direct3D 9 virtual render object created."}));
  ASSERT_NE(RenderEngine::GetInstance(), nullptr);
  // Checked by adapter number and not by pointer, since a new engine may be allocated at the old
  // one's address.
  EXPECT_EQ(RenderEngine::GetInstance()->GetAdapter(), 1u);
}

TEST_F(FactoryTest, UnknownTypesFailAfterTheEarlierEngineIsGone) {
  // The values on either side of 1, the type that works. Each round creates a working engine
  // first, because the failed Create of the round before has removed it.
  for (std::uint32_t type : {0u, 2u}) {
    ASSERT_TRUE(RenderEngine::Create(nullptr, 32, 32, 1, 0));
    LogCapture log;
    EXPECT_FALSE(RenderEngine::Create(nullptr, 32, 32, type, 0));
    EXPECT_TRUE(InOrder(log.Lines(), {"Cleaning up render engine...", "Direct3D renderer destroyed",
                                      "[W] <Helvar> : Invalid render engine type.",
                                      "[E] <Helvar> : Failed to initialize render engine."}))
        << "type " << type;
    EXPECT_EQ(RenderEngine::GetInstance(), nullptr) << "type " << type;
  }
}

// Each case gets one step further through initialization than the one before: interface, adapter,
// off-screen surface, back buffer. The specific warning must be followed by the two general
// errors, and no engine may remain.
TEST_F(FactoryTest, InitFailuresNameTheirStep) {
  const struct {
    const char* name;
    hlv::platform::GlProcLoader load;
    std::uint32_t adapter;
    std::uint32_t width;
    const char* line;
  } cases[] = {
      {"no EGL", &NoEglLoader, 0, 32, "[W] <Helvar> : Cannot create Direct3D interface."},
      {"no such adapter", nullptr, 7, 32, "[W] <Helvar> : Cannot retrieve adapter capabilities."},
      {"empty viewport", nullptr, 0, 0, "[W] <Helvar> : Cannot create off-screen surface."},
      {"viewport past the device's limit", nullptr, 0, 1u << 20, "[W] <Helvar> : Cannot retrieve back buffer."},
  };
  for (const auto& c : cases) {
    // Set for every case, because the loader outlives a failed Create. The null in the second case
    // puts back the core's binding after NoEglLoader.
    RenderEngineGL::SetProcLoader(c.load);
    LogCapture log;
    // The height stays at 16, so the width alone causes the last two failures: 0 is empty, and 1
    // << 20 is 1048576 pixels.
    EXPECT_FALSE(RenderEngine::Create(nullptr, c.width, 16, 1, c.adapter)) << c.name;
    EXPECT_TRUE(InOrder(log.Lines(), {"Initializing Direct3D 9 render engine...", c.line,
                                      "[E] <Helvar> : Failed to create Direct3D 9 engine.",
                                      "[E] <Helvar> : Failed to initialize render engine."}))
        << c.name;
    EXPECT_EQ(RenderEngine::GetInstance(), nullptr) << c.name;
  }
}

TEST_F(FactoryTest, AdaptersAreTheDevicesRenderers) {
  wxArrayString names;
  names.Add("kept");
  // Types other than 1 return 0 and leave the caller's list as it was, so "kept" must survive both
  // calls.
  EXPECT_EQ(RenderEngine::EnumAdapters(0, names), 0u);
  EXPECT_EQ(RenderEngine::EnumAdapters(2, names), 0u);
  ASSERT_EQ(names.GetCount(), 1u);
  EXPECT_EQ(names[0], "kept");

  const std::uint32_t count = RenderEngine::EnumAdapters(1, names);
  ASSERT_GE(count, 1u);
  EXPECT_EQ(names.GetCount(), count) << "the list is replaced";
  EXPECT_FALSE(names[0].empty());

  RenderEngineGL::SetProcLoader(&TwoDevicesLoader);
  EXPECT_EQ(RenderEngine::EnumAdapters(1, names), 2u);
  // Both entries stand for one device, so their names must match.
  EXPECT_EQ(names[0], names[1]);

  RenderEngineGL::SetProcLoader(&NoEglLoader);
  LogCapture log;
  EXPECT_EQ(RenderEngine::EnumAdapters(1, names), 0u);
  // Unlike an unknown type, a failure to reach EGL still empties the list, here of the two names
  // from the call before.
  EXPECT_TRUE(names.IsEmpty());
  EXPECT_TRUE(InOrder(log.Lines(), {"[W] <Helvar> : Cannot create Direct3D 9 interface."}));
}

TEST_F(FactoryTest, CleanupDeletesTheEngineAndAlwaysSucceeds) {
  ASSERT_TRUE(RenderEngine::Create(nullptr, 16, 16, 1, 0));
  LogCapture log;
  EXPECT_TRUE(RenderEngine::Cleanup());
  EXPECT_EQ(RenderEngine::GetInstance(), nullptr);
  // With no engine left, Cleanup still logs its line and returns true. TearDown relies on this
  // when it calls Cleanup once more.
  EXPECT_TRUE(RenderEngine::Cleanup());
  EXPECT_TRUE(InOrder(log.Lines(), {"Cleaning up render engine...", "Direct3D renderer destroyed, D3D: 0 Dev: 1.",
                                    "Cleaning up render engine..."}));
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
