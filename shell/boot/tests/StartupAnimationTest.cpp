// The animation's thread and window on a private display, with a
// compositor (layered: a 32-bit window) and without (plain, 24 bits): the
// window "StartupWindow" comes up at once without sounds, a second Start
// before Wait is refused, and Wait returns with the window gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "helvar/Core.h"
#include "helvar/StartupAnimation.h"
#include "platform/window/tests/XSession.h"

namespace Helvar {
namespace {

using hlv::platform::testing::ExpectCompositor;
using hlv::platform::testing::PollUntil;
using hlv::platform::testing::ProgramOutput;

// The mapped window of class "StartupWindow", as xdotool finds it.
std::string ShownWindow() {
  std::string id = ProgramOutput({"xdotool", "search", "--onlyvisible", "--classname", "StartupWindow"});
  while (!id.empty() && id.back() == '\n') id.pop_back();
  return id.substr(0, id.find('\n'));
}

int Depth(const std::string& id) {
  std::smatch depth;
  const std::string text = ProgramOutput({"xwininfo", "-id", id});
  return std::regex_search(text, depth, std::regex("Depth: (\\d+)")) ? std::stoi(depth[1].str()) : 0;
}

TEST(StartupAnimationTest, TheWindowComesUpAtOnceWithoutSoundsAndIsGoneAfterWait) {
  setenv("LP_NUM_THREADS", "2", 0);
  DynamicLibraryManager::Initial();
  const bool composited = ExpectCompositor();
  ASSERT_TRUE(StartupAnimation::Initial());
  ASSERT_TRUE(StartupAnimation::Start(true, 0, 0, wxString(), wxString()));
  EXPECT_FALSE(StartupAnimation::Start(true, 0, 0, wxString(), wxString())) << "a second Start before Wait";
  std::string id;
  ASSERT_TRUE(PollUntil([&] { return !(id = ShownWindow()).empty(); },
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, 20))
      << "no StartupWindow mapped";
  EXPECT_EQ(Depth(id), composited ? 32 : 24);
  StartupAnimation::Wait();
  EXPECT_TRUE(ShownWindow().empty()) << "the window is still shown after Wait";
  // The holder is gone: a new start needs Initial again.
  EXPECT_FALSE(StartupAnimation::Start(true, 0, 0, wxString(), wxString()));
}

}  // namespace
}  // namespace Helvar
