// The user manual: the system language's, else the English one, opened
// through the execute road (a recording action filter takes it); without
// any manual the warning overlay shows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/IExecute.h"
#include "helvar/Identifiers.h"
#include "helvar/ObjectManager.h"
#include "helvar/PluginManager.h"
#include "helvar/Utils.h"
#include "helvar/api/HostServices.h"
#include "helvar/ui/UIManager.h"
#include "platform/files/tests/TempFolder.h"
#include "ui/manager/tests/RecordingShell.h"

namespace Helvar {
namespace {

namespace fs = std::filesystem;

// Global because the recorder is created through the factory, out of the test's reach.
std::vector<std::wstring> g_opened;

class OpenRecorder final : public stubs::RefCountedStub<IExecute> {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    // The recorder answers for these two interfaces itself and leaves other ids to the stub. The
    // reference added below belongs to whoever receives the pointer.
    if (iid != HLV_ID_IExecute && iid != HLV_ID_IUnknown) return RefCountedStub::QueryInterface(iid, out);
    AddRef();
    *out = static_cast<IExecute*>(this);
    return S_OK;
  }
  HLVRESULT Execute(UI::IWindow*, const wchar_t* file, const wchar_t*, const wchar_t*, std::int32_t action,
                    std::int32_t) override {
    EXPECT_EQ(action, ACTION::FILE);
    // Stored as a string of its own, so the record outlives the caller's buffer.
    g_opened.push_back(file);
    return S_OK;
  }
};

class OpenRecorderFactory final : public stubs::RefCountedStub<IObjectFactory> {
 public:
  HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) override {
    // The form without a module forwards to the one with it, so objects are made in one place.
    return CreateInstance(nullptr, outer, iid, out);
  }
  HLVRESULT LockServer(bool) override { return S_OK; }
  HLVRESULT CreateInstance(MODULE*, IUnknown*, const UID& iid, void** out) override {
    auto* object = new OpenRecorder();
    const HLVRESULT hr = object->QueryInterface(iid, out);
    // Gives up the creation reference. After a successful query the caller's reference keeps the
    // object alive; after a failed one nothing does.
    object->Release();
    return hr;
  }
  const OBJECT_INFO* GetInfo() override { return nullptr; }
};

TEST(Guide, SystemLanguageThenEnglishThenWarning) {
  // German is compiled into a folder of the test's own, so the machine
  // needs only the locale sources.
  TempFolder locales;
  std::system(("localedef -i de_DE -f UTF-8 '" + locales.path() + "/de_DE.UTF-8' >/dev/null 2>&1").c_str());
  // LOCPATH tells the C library where to find compiled locales and LC_ALL selects one. Both must
  // be set before the first question about the system language.
  setenv("LOCPATH", locales.path().c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // Without the locale the language folder would be a different one, so the test stops here with a
  // clear reason.
  ASSERT_EQ(PrivateGetPreferLangName(), "de_DE") << "the German locale did not compile";
  // The services start in order of dependence and are taken down in reverse at the end of the
  // test.
  ASSERT_TRUE(Utils::Initial());
  ASSERT_TRUE(ObjectManager::Initial());
  TempFolder plugins;
  ASSERT_TRUE(PluginManager::Initial(wxString::FromUTF8(plugins.path().c_str())));
  UI::RecordingShell shell;
  // The recording shell goes in before the UI manager starts and is removed only after the
  // manager's cleanup.
  UIManager::SetShellSteps(&shell);
  ASSERT_TRUE(UIManager::Initial());
  auto* factory = new OpenRecorderFactory();
  UID filterId = HLV_ID_NULL;
  // One changed field sets the id apart from HLV_ID_NULL. The same id is needed again to
  // unregister the filter.
  filterId.Data1 = 0x6D1DE;
  ASSERT_EQ(ObjectManager::GetInstance()->Register(nullptr, HLV_ID_CActionFilter, filterId, factory), S_OK);

  // The program folder is the test program's; its manual exists only here.
  const std::string docs = std::string(Utils::GetInstance()->GetAppPath().utf8_str()) + "/Docs";
  // The test deletes the whole folder at its end, so it must not begin with one that it did not
  // make.
  ASSERT_FALSE(fs::exists(docs)) << "another run's manual is in the way";
  const std::string manual = docs + "/manual";
  fs::create_directories(manual + "/de_DE");
  fs::create_directories(manual + "/en_US");
  TempFolder::Write(manual + "/de_DE/index.html", "de");
  TempFolder::Write(manual + "/en_US/index.html", "en");

  EXPECT_EQ(PrivateGuideline(nullptr), S_OK);
  // Only the page goes and the de_DE folder stays: the choice of language depends on index.html,
  // not on the folder.
  fs::remove(manual + "/de_DE/index.html");
  EXPECT_EQ(PrivateGuideline(nullptr), S_OK);
  const std::wstring base(manual.begin(), manual.end());
  // One entry for each of the two calls, in order: German while its page exists, then English.
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{base + L"/de_DE/index.html", base + L"/en_US/index.html"}));
  // The plug-in folder is empty, so the page written beside the manuals holds just the placeholder
  // row.
  EXPECT_NE(TempFolder::Read(manual + "/share/plugin.html").find("<li>&lt;N/A&gt;</li>"), std::string::npos);

  fs::remove(manual + "/en_US/index.html");
  // Cleared so that the comparison below sees only what the call without a manual does.
  shell.calls.clear();
  EXPECT_EQ(PrivateGuideline(nullptr), E_FAIL);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"ShowOverlay 2"});
  // Still the two earlier entries, so the failed call opened nothing.
  EXPECT_EQ(g_opened.size(), 2u);

  fs::remove_all(docs);
  ObjectManager::GetInstance()->Unregister(nullptr, HLV_ID_CActionFilter, filterId);
  // The test's own reference goes last, after the object manager has been told to drop the
  // factory.
  factory->Release();
  UIManager::Cleanup();
  UIManager::SetShellSteps(nullptr);
  PluginManager::Cleanup();
  ObjectManager::Cleanup();
  Utils::Cleanup();
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
}

}  // namespace
}  // namespace Helvar
