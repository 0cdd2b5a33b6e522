// The module as the updater and the plug-in manager first see it: loaded on
// its own, asked for its information record and its factories, without a
// core or a display.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "helvar/IPlugin.h"
#include "helvar/Identifiers.h"

using namespace Helvar;

namespace {

// How many entries a folder of /proc lists.
int CountEntries(const char* folder) {
  int count = 0;
  if (DIR* dir = opendir(folder)) {
    // Dot names are skipped, so "." and ".." don't count. While /proc/self/fd is read, the
    // folder's own descriptor is listed too; it adds one to each count, so two counts still
    // compare equal.
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ++count;
    closedir(dir);
  }
  return count;
}

// The plug-in id's bytes in memory order, as Python's uuid module gives them.
std::string PythonUidBytes(const char* text) {
  // bytes_le puts the first three fields in little-endian order, as a struct of integers lies in
  // memory on such a machine: "616D" comes out as 6d61.
  const std::string command =
      std::string("/usr/bin/python3 -c \"import uuid; print(uuid.UUID('") + text + "').bytes_le.hex())\"";
  // Stays empty when Python can't be run, so the comparison with the record's 32 digits then
  // fails.
  std::string hex;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[128] = {};
    if (fgets(line, sizeof line, pipe)) hex = line;
    pclose(pipe);
  }
  while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
  return hex;
}

std::string Hex(const void* data, std::size_t size) {
  std::string hex;
  char digits[3];
  for (std::size_t i = 0; i < size; ++i) {
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended to "ffffff80" and cut
    // to "ff" by the three-character buffer.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<const unsigned char*>(data)[i]);
    hex += digits;
  }
  return hex;
}

class ImageWidgetModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    // Both counts are taken before dlopen, so whatever the module's static initialisers start or
    // open shows up as a difference.
    threadsBefore_ = CountEntries("/proc/self/task");
    filesBefore_ = CountEntries("/proc/self/fd");
    // RTLD_NOW resolves every symbol here, so an unresolved one gives a null handle at once
    // instead of a crash at a later call.
    module_ = dlopen(HLV_IMAGEWIDGET_MODULE, RTLD_NOW | RTLD_LOCAL);
  }
  template <class Function>
  static Function Export(const char* name) {
    return reinterpret_cast<Function>(dlsym(module_, name));
  }

  // Static, because the suite's set-up runs once while each test gets a fixture object of its own.
  static void* module_;
  static int threadsBefore_;
  static int filesBefore_;
};

void* ImageWidgetModule::module_ = nullptr;
int ImageWidgetModule::threadsBefore_ = 0;
int ImageWidgetModule::filesBefore_ = 0;

TEST_F(ImageWidgetModule, InformationRecordComesWithoutSideEffects) {
  // Stops here on a failed load: glibc's dlsym takes a null handle as the global scope and would
  // search the test program itself.
  ASSERT_NE(module_, nullptr) << dlerror();
  for (const char* name : {"DllGetInfo", "DllRegisterModule", "DllRegisterServer", "DllUnregisterServer",
                           "DllGetClassObject", "DllCanUnloadNow"})
    EXPECT_NE(dlsym(module_, name), nullptr) << name;

  const PLUGIN_INFO* info = Export<DllGetInfoFunction>("DllGetInfo")();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Hex(&info->id, sizeof info->id), PythonUidBytes("00000000-4900-616D-6765-576964676574"));
  // The swapped fields make the name readable: from offset 5 the bytes run 49 6d 61 67 65 57 and
  // on, and 5 + 11 fills the 16 exactly.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&info->id) + 5, "ImageWidget", 11), 0);
  EXPECT_EQ(info->flags, 0x80000001u);
  EXPECT_EQ(CompareVersion(info->sdk, VERSION{0, 2, 1, 27900}), 0);
  EXPECT_EQ(CompareVersion(info->version, VERSION{1, 2, 0, 0}), 0);
  EXPECT_STREQ(info->name, L"Image Widget");
  EXPECT_STREQ(info->description, L"Image Widget for ZAQ Utils");
  for (const wchar_t* text : {info->origin, info->author, info->website, info->mail}) {
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::wcslen(text), 0u);
  }
  EXPECT_EQ(info->reserved, nullptr);
  EXPECT_TRUE(IsPluginCompatible(*info));

  // Loading and asking started no thread and opened no file or display.
  EXPECT_EQ(CountEntries("/proc/self/task"), threadsBefore_);
  EXPECT_EQ(CountEntries("/proc/self/fd"), filesBefore_);
}

TEST_F(ImageWidgetModule, ClassObjectOnlyForThePluginClass) {
  ASSERT_NE(module_, nullptr) << dlerror();
  const auto getClassObject = Export<DllGetClassObjectFunction>("DllGetClassObject");
  const auto canUnload = Export<DllCanUnloadNowFunction>("DllCanUnloadNow");
  // A recognisable non-null value, never dereferenced: a refusal that wrote even null to the out
  // pointer would be noticed.
  void* const untouched = reinterpret_cast<void*>(0x1234);

  void* out = untouched;
  EXPECT_EQ(getClassObject(HLV_ID_CActionFilter, HLV_ID_IObjectFactory, &out), E_NOTIMPL);
  EXPECT_EQ(out, untouched);
  EXPECT_EQ(getClassObject(HLV_ID_CPlugin, HLV_ID_IPlugin, &out), E_NOINTERFACE);
  EXPECT_EQ(out, untouched);

  ASSERT_EQ(getClassObject(HLV_ID_CPlugin, HLV_ID_IObjectFactory, &out), S_OK);
  auto* factory = static_cast<IObjectFactory*>(out);
  const OBJECT_INFO* objectInfo = factory->GetInfo();
  ASSERT_NE(objectInfo, nullptr);
  EXPECT_TRUE(objectInfo->classId == HLV_ID_CPlugin);
  EXPECT_STREQ(objectInfo->name, L"Image Widget");

  // The factory is still held here, yet the module may unload; only the server lock changes the
  // answer.
  EXPECT_EQ(canUnload(), S_OK);
  factory->LockServer(true);
  EXPECT_EQ(canUnload(), S_FALSE);
  factory->LockServer(false);
  EXPECT_EQ(canUnload(), S_OK);

  void* object = untouched;
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), HLV_ID_IPlugin, &object),
            CLASS_E_NOAGGREGATION);
  // Zero shows that neither the lock pair nor the refused creation left a reference behind.
  EXPECT_EQ(factory->Release(), 0u);
}

}  // namespace
