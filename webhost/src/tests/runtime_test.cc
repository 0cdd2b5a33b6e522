// Runtime start-up and the module registry.
#include "src/loop_thread.h"
#include "src/module_registry.h"
#include "src/runtime.h"

#include "cef/cef_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Does nothing; the tests need just its address, to recognise it in a record.
void NoExports(CefRefPtr<CefV8Value>&, Environment*, CefRefPtr<CefV8Context>, void*) {}

// The entry goes into the context-aware place, leaving register_function null. The link starts as
// null and is set when the record is registered.
ModuleRecord MakeRecord(const char* name, uint32_t flags) {
  return ModuleRecord{-1, flags, nullptr, "test", nullptr, &NoExports, name, nullptr, nullptr};
}

}  // namespace

// A binding file ends like this.
HLV_MODULE_CONTEXT_AWARE_BUILTIN(sample, NoExports)

namespace {

class TestApp : public CefApp {
  IMPLEMENT_REFCOUNTING(TestApp);
};

class RuntimeTest : public ::testing::Test {
 protected:
  // Runs before the record members are destroyed, so the lists are emptied while the records they
  // point to still exist. Tests that never start the runtime come through here too.
  ~RuntimeTest() override {
    TearDownRuntime(app_.get());
    ClearModuleLists();
  }
  CefRefPtr<TestApp> app_ = new TestApp;
  // Records live as long as the lists that link them.
  ModuleRecord fs_ = MakeRecord("fs", kModuleBuiltin);
  ModuleRecord os_ = MakeRecord("os", kModuleBuiltin);
  ModuleRecord early_ = MakeRecord("early", 0);
  ModuleRecord late_ = MakeRecord("late", 0);
};

TEST_F(RuntimeTest, FindModuleMatchesNamesExactly) {
  // Each new record becomes the head: after fs and then os the list reads os, fs.
  RegisterModule(&fs_);
  RegisterModule(&os_);
  EXPECT_EQ(&os_, ModuleListHead(ModuleList::kBuiltin)) << "each record goes in front";
  EXPECT_EQ(&fs_, FindModule(ModuleList::kBuiltin, "fs"));
  EXPECT_EQ(&os_, FindModule(ModuleList::kBuiltin, "os"));
  for (const char* miss : {"FS", "fs ", "", "f"})
    EXPECT_EQ(nullptr, FindModule(ModuleList::kBuiltin, miss)) << '"' << miss << '"';
  EXPECT_EQ(nullptr, FindModule(ModuleList::kLinked, "fs"));
}

// Putting a linked record in front again would make a ring: os already links to fs, and fs would
// then link to os. A search for an unknown name would never end.
TEST_F(RuntimeTest, ARecordRegisteredAgainStaysWhereItIs) {
  RegisterModule(&fs_);
  RegisterModule(&os_);
  RegisterModule(&fs_);
  RegisterModule(&os_);
  EXPECT_EQ(&os_, ModuleListHead(ModuleList::kBuiltin));
  EXPECT_EQ(&fs_, os_.link);
  EXPECT_EQ(nullptr, fs_.link);
  EXPECT_EQ(nullptr, FindModule(ModuleList::kBuiltin, "unknown")) << "the walk ends";
}

TEST_F(RuntimeTest, ABindingFileRegistersItsBuiltinRecord) {
  // The macro above defines this function; the record is looked up after calling it.
  hlv_register_sample();
  ModuleRecord* record = FindModule(ModuleList::kBuiltin, "sample");
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(-1, record->version);
  EXPECT_EQ(static_cast<uint32_t>(kModuleBuiltin), record->flags);
  // The file name is built from the module's name, not taken from the file that uses the macro.
  EXPECT_STREQ("./src/module/sample.cc", record->file_name);
  EXPECT_EQ(&NoExports, record->context_register_function);
  EXPECT_EQ(nullptr, record->register_function);
}

TEST_F(RuntimeTest, NonBuiltinRecordsAreLinkedBeforeStartAndPendingAfter) {
  RegisterModule(&early_);
  // The record was made with flags 0; registering it before the start marks it as linked.
  EXPECT_EQ(static_cast<uint32_t>(kModuleLinked), early_.flags);
  EXPECT_EQ(&early_, FindModule(ModuleList::kLinked, "early"));

  ASSERT_TRUE(InitializeRuntime(app_.get(), CefCommandLine::CreateCommandLine()));
  // Once the runtime has started, the same kind of record goes to the pending list instead.
  RegisterModule(&late_);
  EXPECT_EQ(&late_, FindModule(ModuleList::kPending, "late"));
  EXPECT_EQ(nullptr, FindModule(ModuleList::kLinked, "late"));
}

TEST_F(RuntimeTest, StartKeepsACopyOfTheCommandLineAndMakesTheLoops) {
  // A missing command line is refused, and the failed attempt leaves the runtime stopped so that a
  // later start can succeed.
  EXPECT_FALSE(InitializeRuntime(app_.get(), nullptr));
  EXPECT_FALSE(RuntimeStarted());

  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->SetProgram("/opt/webhost/webhost");
  ASSERT_TRUE(InitializeRuntime(app_.get(), command_line));
  // Changed after the start to show that the runtime does not share the caller's object.
  command_line->SetProgram("/elsewhere");
  EXPECT_TRUE(RuntimeStarted());
  EXPECT_EQ("/opt/webhost/webhost", RuntimeCommandLine()->GetProgram().ToString());
  EXPECT_EQ(uv_default_loop(), RuntimeDefaultLoop());
  EXPECT_NE(nullptr, LoopThread::Get());
  // The start time is on the clock of the default loop, in milliseconds, so it cannot lie after
  // the loop's current time.
  EXPECT_LE(RuntimeStartTime(), static_cast<double>(uv_now(uv_default_loop())));
  // Walking from the head gives the reverse of the registration order: constants was registered
  // first and uv last.
  std::string builtins;
  for (ModuleRecord* record = ModuleListHead(ModuleList::kBuiltin); record; record = record->link)
    builtins += std::string(record->module_name) + " ";
  EXPECT_EQ("uv os fs_event_wrap fs util buffer natives constants ", builtins)
      << "registered in order, each in front";

  // Tearing down with an application that did not start the runtime has no effect, even if it is
  // of the same type.
  CefRefPtr<TestApp> stranger = new TestApp;
  TearDownRuntime(stranger.get());
  EXPECT_TRUE(RuntimeStarted()) << "only the starting application tears down";

  TearDownRuntime(app_.get());
  EXPECT_FALSE(RuntimeStarted());
  EXPECT_EQ(nullptr, LoopThread::Get());
  EXPECT_EQ(nullptr, RuntimeCommandLine());
}

}  // namespace
