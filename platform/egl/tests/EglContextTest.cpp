/*
 * Makes real contexts through the machine's own EGL, so it needs a working driver. Two of the
 * tests repeat their steps with a loader that hides device enumeration, which sends EglContext
 * down its surfaceless path. The helpers read the renderer's name through a current context and
 * look for driver libraries in the process's memory map.
 */
#include "platform/egl/EglContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/egl/tests/SystemEgl.h"

namespace hlv::platform {
namespace {

using testing::SystemEglProcAddress;

void* NothingLoader(const char*) { return nullptr; }

// EGL without device enumeration: only the surfaceless platform is left.
void* NoDevicesLoader(const char* name) {
  // Without this one entry point EglContext finds no devices, while the other names still reach
  // the real EGL.
  if (std::strcmp(name, "eglQueryDevicesEXT") == 0) return nullptr;
  return SystemEglProcAddress(name);
}

// The context must be current on the calling thread; an empty answer means no renderer name could
// be read.
std::string Renderer(const EglContext& context) {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(context.GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The Mesa drivers this process has mapped ("/usr/lib/.../dri/swrast_dri.so").
int MappedDrivers() {
  std::ifstream maps("/proc/self/maps");
  // Counts lines of the map, and one library usually has several, so only zero against non-zero
  // means anything.
  int drivers = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.find("/dri/") != std::string::npos && line.find("_dri.so") != std::string::npos) ++drivers;
  return drivers;
}

TEST(EglContext, ListsAtLeastOneDeviceAndMakesAContextOnEach) {
  for (GlProcLoader load : {&SystemEglProcAddress, &NoDevicesLoader}) {
    const std::vector<GlDevice> devices = EglContext::ListDevices(load);
    ASSERT_FALSE(devices.empty());
    for (unsigned n = 0; n < devices.size(); ++n) {
      // Starts on a failure, so kOk can only come from Create.
      GlContextStatus status = GlContextStatus::kNoEgl;
      std::unique_ptr<EglContext> context = EglContext::Create(load, n, &status);
      ASSERT_TRUE(context) << "device " << n;
      EXPECT_EQ(status, GlContextStatus::kOk);
      EXPECT_TRUE(context->MakeCurrent());
      EXPECT_FALSE(Renderer(*context).empty()) << "device " << n;
      EXPECT_EQ(context->ResetStatus(), GlResetStatus::kNone);
    }
  }
}

TEST(EglContext, ReportsTheStepThatFailed) {
  struct Case {
    const char* name;
    GlProcLoader load;
    unsigned device;
    GlContextStatus expected;
  } cases[] = {
      {"no loader", nullptr, 0, GlContextStatus::kNoEgl},
      {"loader without EGL", &NothingLoader, 0, GlContextStatus::kNoEgl},
      {"device past the list", &SystemEglProcAddress, 1000, GlContextStatus::kNoDevice},
      {"surfaceless past its one device", &NoDevicesLoader, 1, GlContextStatus::kNoDevice},
  };
  for (const Case& c : cases) {
    // Starts on kOk, so the expected failure must have been written by Create.
    GlContextStatus status = GlContextStatus::kOk;
    EXPECT_FALSE(EglContext::Create(c.load, c.device, &status)) << c.name;
    EXPECT_EQ(status, c.expected) << c.name;
  }
  EXPECT_TRUE(EglContext::ListDevices(&NothingLoader).empty());
}

TEST(EglContext, TwoContextsOnOneDeviceOutliveEachOther) {
  GlContextStatus status;
  auto first = EglContext::Create(&SystemEglProcAddress, 0, &status);
  auto second = EglContext::Create(&SystemEglProcAddress, 0, &status);
  ASSERT_TRUE(first && second);
  // The display's live count drops from 2 to 1. The second context was made last and is the
  // current one, so ending the first must not unbind it.
  first.reset();
  ASSERT_TRUE(second->MakeCurrent());
  EXPECT_FALSE(Renderer(*second).empty());
}

// A display of contexts that release the driver lives while a context does:
// the driver, its threads and its memory go with the last context (the boot
// animation's), and the next context brings them back.
TEST(EglContext, TheDriverGoesWithTheLastContextAndComesBackForTheNext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized build keeps the driver for its leak checker";
#endif
  for (GlProcLoader load : {&SystemEglProcAddress, &NoDevicesLoader}) {
    GlContextStatus status;
    // The live count goes to 1 and 2 here, to 1 after the first reset and to 0 after the second;
    // only that 0 terminates the display.
    auto first = EglContext::Create(load, 0, &status, true);
    auto second = EglContext::Create(load, 0, &status, true);
    ASSERT_TRUE(first && second);
    ASSERT_GT(MappedDrivers(), 0) << "no driver under a dri folder: this test needs Mesa";
    first.reset();
    EXPECT_GT(MappedDrivers(), 0) << "the driver went with a context still alive";
    second.reset();
    EXPECT_EQ(MappedDrivers(), 0) << "the driver stayed after the last context";
    // Ends with this pass of the loop and releases the driver too, so the next loader starts
    // without a live context.
    auto next = EglContext::Create(load, 0, &status, true);
    ASSERT_TRUE(next);
    EXPECT_FALSE(Renderer(*next).empty());
  }
}

}  // namespace
}  // namespace hlv::platform
