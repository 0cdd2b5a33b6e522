#pragma once
// zaq-utils driven by input from outside (keys, buttons, touches) under a
// window manager, with a plug-in of the tests that records the state events
// the program sends (launcher shown 0, hidden 1, gestures resumed 2,
// paused 3), and what xwininfo tells of its windows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "launcher/tests/LauncherFolder.h"
#include "platform/window/tests/XSession.h"

namespace global_input {

namespace fs = std::filesystem;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;

// The map state of the window named `name`, as xwininfo tells it
// ("IsViewable", "IsUnMapped"; empty when there is no such window).
inline std::string MapState(const std::string& name) {
  std::smatch state;
  const std::string text = ProgramOutput({"xwininfo", "-name", name});
  return std::regex_search(text, state, std::regex("Map State: (\\w+)")) ? state[1].str() : std::string();
}
inline bool Visible(const std::string& name) { return MapState(name) == "IsViewable"; }
// The launcher's widgets come up when its show animation ends: from then on
// it is idle, and the hotkey or a click can hide it.
inline bool LauncherShown() { return Visible("ZAQ Utils - Launcher") && Visible("Launcher Menu Widget Window"); }
// Unmapped at the end of its hide animation.
inline bool LauncherHidden() { return MapState("ZAQ Utils - Launcher") == "IsUnMapped"; }

class GlobalInput : public RunningLauncher {
 protected:
  // core.xml with the Hotkey catalog's `properties` and the General
  // catalog's `general` (XML elements); the autostart entry left alone.
  void Settings(const std::string& properties, const std::string& general = "") {
    std::ofstream(folder_ + "/Configs/core.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n"
           "  <config catalog=\"General\"><property key=\"StartWithSystem\" value=\"0\"/>"
        << general
        << "</config>\n"
           "  <config catalog=\"Hotkey\">"
        << properties << "</config>\n</configuration>\n";
  }
  // Starts the program with the state recorder and waits until it is up.
  void Start() {
    fs::create_directories(folder_ + "/Plugins/staterecorder");
    fs::copy_file(HLV_STATE_RECORDER, folder_ + "/Plugins/staterecorder/addon64.so",
                  fs::copy_options::overwrite_existing);
    fs::remove(States());
    Spawn({"HLV_STATE_EVENTS=" + States()});
    ASSERT_TRUE(WaitUntil([&] { return Ended() || fs::exists(Socket()); }, 60000)) << Output();
    ASSERT_FALSE(Ended()) << Output();
  }
  void Stop() {
    kill(pid_, SIGTERM);
    ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << Output();
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_ << "\n" << Output();
  }

  std::string States() const { return root_ + "/states.txt"; }
  struct State {
    std::int64_t ms;
    int code;
  };
  // What the recorder saw, in order; `codes` keeps those codes only.
  std::vector<State> Recorded(std::vector<int> codes = {0, 1, 2, 3}) const {
    std::ifstream in(States());
    std::vector<State> states;
    for (State state; in >> state.ms >> state.code;)
      if (std::find(codes.begin(), codes.end(), state.code) != codes.end()) states.push_back(state);
    return states;
  }
  std::vector<int> Codes(std::vector<int> codes = {0, 1, 2, 3}) const {
    std::vector<int> result;
    for (const State& state : Recorded(codes)) result.push_back(state.code);
    return result;
  }
  // Codes 2 and 3: the gesture hook resumed and paused.
  std::vector<int> HookCodes() const { return Codes({2, 3}); }

  // Sets Caps Lock and Num Lock as asked (they toggle on each press).
  static void SetLocks(bool caps, bool num) {
    const auto on = [](const char* name) {
      const std::string text = ProgramOutput({"xset", "q"});
      return std::regex_search(text, std::regex(std::string(name) + ":\\s+on"));
    };
    if (on("Caps Lock") != caps) RunProgram({"xdotool", "key", "Caps_Lock"});
    if (on("Num Lock") != num) RunProgram({"xdotool", "key", "Num_Lock"});
    ASSERT_TRUE(WaitUntil([&] { return on("Caps Lock") == caps && on("Num Lock") == num; }));
  }
};

using CodeList = std::vector<int>;

}  // namespace global_input
