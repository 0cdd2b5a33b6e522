// A plug-in for the program's tests: it binds the state event (launcher
// shown 0, hidden 1, gesture hook resumed 2, paused 3) as any plug-in may,
// and appends "<CLOCK_MONOTONIC ms> <code>" for each one to the file named
// by the environment variable HLV_STATE_EVENTS.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "helvar/Event.h"
#include "helvar/EventManager.h"
#include "helvar/IPlugin.h"
#include "helvar/Identifiers.h"

// extern "C" keeps the entry points' names unmangled, so a loader can find them by name, and
// default visibility exports them even where the library is built with hidden symbols.
#define RECORDER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace Helvar;

// Shared by the whole library: the factory's CreateInstance raises its object count, a plug-in's
// last Release lowers it, and DllCanUnloadNow reads it.
MODULE recorderModule{{0}, {0}, {0}, nullptr};

// One static object outside the plug-in, so Start and Terminate bind and unbind the same address;
// its fixed reference answers mean no Release can free it.
class StateRecorder final : public IEventHandler {
 public:
  HLVRESULT QueryInterface(const UID&, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  // Static: never freed.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HLVRESULT HandleEvent(Event& event) override {
    const char* path = std::getenv("HLV_STATE_EVENTS");
    if (!path) return 1;
    // Opened and closed for each event, so the line has left the program's own buffer when the
    // handler returns and a kill right after does not lose it.
    if (FILE* file = std::fopen(path, "a")) {
      // The cast cuts to whole milliseconds: 12.3459 s is written as 12345.
      const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now().time_since_epoch());
      std::fprintf(file, "%lld %d\n", static_cast<long long>(now.count()), static_cast<int>(event.code));
      std::fclose(file);
    }
    return 1;
  }
};

StateRecorder recorder;

class RecorderPlugin final : public IPlugin {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IPlugin, static_cast<IPlugin*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IPlugin*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  // The count starts at 0, so the first reference has to come from the query in the factory's
  // CreateInstance.
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) {
      recorderModule.objects--;
      delete this;
    }
    return left;
  }
  HLVRESULT Start() override {
    EventManager* events = EventManager::GetInstance();
    return events ? events->BindEvent(&recorder, EVENT::STATE) : E_FAIL;
  }
  HLVRESULT Ready() override { return S_OK; }
  HLVRESULT Terminate() override {
    // The manager is asked for again instead of being kept from Start; when there is none, nothing
    // is left to unbind and the end still succeeds.
    if (EventManager* events = EventManager::GetInstance()) events->UnbindEvent(&recorder, EVENT::STATE);
    return S_OK;
  }
  HLVRESULT Config(UI::IWindow*, std::int32_t, std::intptr_t) override { return S_OK; }
  virtual ~RecorderPlugin() = default;

 private:
  std::uint32_t refs_ = 0;
};

class RecorderFactory final : public IObjectFactory {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IObjectFactory, static_cast<IObjectFactory*>(this)},
                                  {HLV_ID_IUnknown, static_cast<IObjectFactory*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) override {
    return CreateInstance(&recorderModule, outer, iid, out);
  }
  HLVRESULT LockServer(bool) override { return S_OK; }
  HLVRESULT CreateInstance(MODULE*, IUnknown* outer, const UID& iid, void** out) override {
    // Refused before anything is created, so there is nothing to undo.
    if (outer) return CLASS_E_NOAGGREGATION;
    RecorderPlugin* plugin = new RecorderPlugin;
    recorderModule.objects++;
    const HLVRESULT result = plugin->QueryInterface(iid, out);
    // Deleted directly: a failed query took no reference, and Release on a count of 0 would wrap
    // to 4294967295 and never reach its own delete.
    if (Failed(result)) {
      recorderModule.objects--;
      delete plugin;
    }
    return result;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }

 private:
  std::uint32_t refs_ = 1;
};

// Static, so the pointer DllGetInfo hands out stays valid as long as the library is loaded.
const PLUGIN_INFO info = {{0, 2, 1, 0},
                          {0x5E57E7A7u, 0x7E57, 0x4A11, {0x80, 0, 0, 0, 0, 0, 0, 0x02}},
                          PLUGIN_FLAG_CHECK_SDK,
                          {1, 0, 0, 0},
                          L"State recorder",
                          L"Records the state events for tests",
                          L"Test origin",
                          L"Test author",
                          L"https://example.invalid/",
                          L"tests@example.invalid",
                          nullptr};

}  // namespace

RECORDER_EXPORT const PLUGIN_INFO* DllGetInfo() { return &info; }

RECORDER_EXPORT MODULE* DllRegisterModule(ModuleContext* context) {
  recorderModule.context = context;
  return &recorderModule;
}

RECORDER_EXPORT HLVRESULT DllRegisterServer() { return S_OK; }

RECORDER_EXPORT HLVRESULT DllUnregisterServer() { return S_OK; }

RECORDER_EXPORT HLVRESULT DllGetClassObject(const UID& classId, const UID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (classId != HLV_ID_CPlugin) return E_FAIL;
  RecorderFactory* factory = new RecorderFactory;
  // The factory starts with 1 reference, a successful query makes it 2, and the Release below
  // leaves the caller's 1. After a failed query the same Release reaches 0 and frees it.
  const HLVRESULT result = factory->QueryInterface(iid, out);
  factory->Release();
  return result;
}

// LockServer changes no count, so within this library it is the number of live plug-ins that
// decides.
RECORDER_EXPORT HLVRESULT DllCanUnloadNow() {
  return recorderModule.objects == 0 && recorderModule.locks == 0 ? S_OK : S_FALSE;
}
