// The Graphics page's adapter list over devices the test makes up through
// the engine's loader of EGL entry points.
#include <wx/choice.h>

#include <cstring>

#include "dialogs/preferences/tests/PrefsFixture.h"
#include "helvar/Core.h"
#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace testing {
namespace {

using UI::RenderEngineGL;
using QueryDevices = unsigned (*)(int, void**, int*);
using GetString = const unsigned char* (*)(unsigned);

// With no entry point to be found the engine can list no device, which leaves the page with its
// default entry alone.
void* NoEglLoader(const char*) { return nullptr; }

// EGL's first device listed twice: two adapters.
unsigned TwoDevices(int capacity, void** devices, int* count) {
  auto real = reinterpret_cast<QueryDevices>(DynamicLibraryManager::GetEglProcAddress("eglQueryDevicesEXT"));
  void* first[1] = {nullptr};
  int found = 0;
  // Zero is EGL's false: without one real device there is nothing to list twice.
  if (!real || !real(1, first, &found) || found < 1) return 0;
  // EGL callers ask first with no array to learn the count, then again with room for the devices.
  if (!devices) {
    *count = 2;
    return 1;
  }
  *count = capacity < 2 ? capacity : 2;
  // The same handle fills each slot, so both adapters can really be opened.
  for (int i = 0; i < *count; ++i) devices[i] = first[0];
  return 1;
}

// The first adapter asked for its name cannot tell it.
int g_namesAsked = 0;
const unsigned char* FirstNameUnreadable(unsigned name) {
  // The count goes up on each call, so only the first gets null and later ones reach the real
  // function.
  if (g_namesAsked++ == 0) return nullptr;
  return reinterpret_cast<GetString>(DynamicLibraryManager::GetEglProcAddress("glGetString"))(name);
}

void* FirstUnreadableLoader(const char* name) {
  if (std::strcmp(name, "eglQueryDevicesEXT") == 0) return reinterpret_cast<void*>(&TwoDevices);
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&FirstNameUnreadable);
  return DynamicLibraryManager::GetEglProcAddress(name);
}

class GraphicsTest : public PrefsTest {
 protected:
  // The loader is global and would otherwise stay in place for later tests.
  void TearDown() override {
    RenderEngineGL::SetProcLoader(nullptr);
    PrefsTest::TearDown();
  }
  wxArrayString Adapters(PreferenceFrame* frame) {
    return Find<wxChoice>("ID_CHOICE_ADAPTER", ShownPanel(frame))->GetStrings();
  }
};

TEST_F(GraphicsTest, GraphicsAdaptersNoneGiveDefaultAndTheUnreadableOneIsLeftOut) {
  StartCore({{"core.xml", SettingsXml({{"Graphic", {{"VideoAdapter", "0"}}}})}});
  // Set before the frame opens, since the list is read as soon as it has.
  RenderEngineGL::SetProcLoader(&NoEglLoader);
  PreferenceFrame* frame = Open(PREF_PANEL::GRAPHICS);
  EXPECT_EQ(Adapters(frame), wxArrayString(1, "<Default>"));
  EXPECT_EQ(Find<wxChoice>("ID_CHOICE_ADAPTER", ShownPanel(frame))->GetSelection(), 0);
  frame->Destroy();
  Pump([] { return wxTopLevelWindows.empty(); });

  RenderEngineGL::SetProcLoader(&FirstUnreadableLoader);
  // Counting starts anew so that the first adapter of this frame is the unreadable one.
  g_namesAsked = 0;
  frame = Open(PREF_PANEL::GRAPHICS);
  const wxArrayString adapters = Adapters(frame);
  // Two adapters less the unreadable one leave one, under its real name.
  ASSERT_EQ(adapters.GetCount(), 1u);
  EXPECT_NE(adapters[0], "<Default>");
  EXPECT_EQ(g_namesAsked, 2) << "both adapters were asked";
}

}  // namespace
}  // namespace testing
}  // namespace Helvar
