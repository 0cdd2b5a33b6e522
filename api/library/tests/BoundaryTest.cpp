/*
 * Checks the built libraries from the outside, then in use. The first tests run nm and readelf
 * through Run and search their text for exported names, dependencies and symbols defined twice.
 * The last one loads a module with dlopen and lets it queue an event to a handler that lives in
 * this program. That event arrives only while the test itself processes pending events, so
 * wxWidgets and the EventManager have to be up before the module is called.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/EventManager.h"

using namespace Helvar;

namespace {

// popen hands the command to a shell, which is why Needed can use a pipe and why callers put
// quotes around the library path. The exit status is not looked at, and a pipe that cannot be
// opened gives an empty string.
std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
    pclose(pipe);
  }
  return output;
}

// The names of the dynamic symbols a library defines; with `strongOnly`
// without the weak ones (template and inline instances the compiler emits
// in every library that uses them).
std::set<std::string> DefinedSymbols(const std::string& library, bool strongOnly = false) {
  std::set<std::string> names;
  std::istringstream lines(Run("nm -D --defined-only '" + library + "'"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line such as "0000000000001139 T Hlv1Notify" splits into address, type and name; a line
    // with fewer fields is skipped.
    if (!(fields >> address >> type >> name)) continue;
    // T, D, B, R and G are nm's letters for global symbols in code, data, zeroed data, read-only
    // data and small data. Weak symbols have W or V and so fall out when `strongOnly` is set.
    if (!strongOnly || type.find_first_of("TDBRG") == 0) names.insert(name);
  }
  return names;
}

std::string Needed(const std::string& library) { return Run("readelf -d '" + library + "' | grep NEEDED"); }

// A function that lost its C linkage would be listed under a mangled name starting with _Z, so its
// plain name would not be found.
TEST(BoundaryTest, FlatFunctionsAreExportedUnmangled) {
  const std::set<std::string> defined = DefinedSymbols(HLV_API_LIBRARY);
  const char* names[] = {
      "Hlv1Balloon", "Hlv1Notify", "Hlv1Toast", "Hlv1Message", "Hlv1Dialog", "Hlv1GetModulePath", "Hlv1PluginInstance",
      "Hlv1BindEvent", "Hlv1UnbindEvent", "Hlv1ProcessEvent", "Hlv1QueueEvent", "Hlv1QueueTask",
      "Hlv1Execute", "Hlv1Translation", "Hlv1Sound", "Hlv1CreateWindow", "Hlv1CreateView",
      "Hlv1CreateCanvas", "Hlv1CreateAnimator", "Hlv1CreateFont", "Hlv1CreateObject", "Hlv1RegisterObject",
      "Hlv1UnregisterObject", "HlvLogMessage", "HlvLogMessageV", "HlvTraceObject", "HlvVerCodeCore",
      "HlvVerNameCore", "HlvGetCoreName", "HlvVerCodeHost", "HlvVerNameHost", "HlvGetHostName",
  };
  for (const char* name : names) EXPECT_EQ(1u, defined.count(name)) << name;
}

TEST(BoundaryTest, ApiLibraryNeedsTheCoreAndDefinesNothingOfItAgain) {
  EXPECT_NE(std::string::npos, Needed(HLV_API_LIBRARY).find("[libHelvar.so]"));
  // Loaded at the first request instead, with the libraries behind it.
  EXPECT_EQ(std::string::npos, Needed(HLV_API_LIBRARY).find("libcurl"));
  // The dependency goes one way: the core must not need the API library in turn.
  EXPECT_EQ(std::string::npos, Needed(HLV_CORE_LIBRARY).find("Hlv1API"));

  const std::set<std::string> core = DefinedSymbols(HLV_CORE_LIBRARY);
  // Markers the linker puts into every shared library.
  const std::set<std::string> linkerMade = {"__bss_start", "_edata", "_end"};
  std::vector<std::string> twice;
  // Only the API library's list leaves out weak symbols. The core's list has them all, so a strong
  // definition here that repeats a weak one there is reported too.
  for (const std::string& name : DefinedSymbols(HLV_API_LIBRARY, true)) {
    if (core.count(name) && !linkerMade.count(name)) twice.push_back(name);
  }
  EXPECT_EQ(std::vector<std::string>{}, twice);
}

class Arrivals final : public stubs::RefCountedStub<IEventHandler> {
 public:
  HLVRESULT HandleEvent(Event& event) override {
    types.push_back(event.type);
    return S_OK;
  }
  std::vector<std::int32_t> types;
};

TEST(BoundaryTest, ModuleLoadedLocallyQueuesAnEventThatArrives) {
  wxInitializer wx;
  ASSERT_TRUE(EventManager::Initial());
  // RTLD_NOW makes an unresolved function fail at this line and not at the first call. RTLD_LOCAL
  // keeps the module's symbols out of the global scope, so nothing else can resolve against them.
  void* module = dlopen(HLV_BOUNDARY_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  auto queue = reinterpret_cast<HLVRESULT (*)(IEventHandler*, std::int32_t)>(dlsym(module, "BoundaryQueue"));
  ASSERT_NE(nullptr, queue);

  auto* handler = new Arrivals;
  ASSERT_EQ(S_OK, queue(handler, 0x7777));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Stops at the first arrival; the five seconds only limit how long a lost event can hold up the
  // test.
  while (handler->types.empty() && std::chrono::steady_clock::now() < end) {
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(std::vector<std::int32_t>{0x7777}, handler->types);
  // The handler is reference counted, so the test gives up its reference and does not delete the
  // object.
  handler->Release();
}

}  // namespace
