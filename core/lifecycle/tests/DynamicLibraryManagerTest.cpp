// EGL is opened when it is first asked for, so that a start in a mode
// without GL (the 2D launcher, no boot animation) never maps it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "helvar/Core.h"

namespace Helvar {
namespace {

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(DynamicLibraryManagerTest, EglIsOpenedByItsFirstQuestionOnWhicheverThreadAsks) {
  EXPECT_EQ(DynamicLibraryManager::GetEglProcAddress("eglGetDisplay"), nullptr) << "asked before Initial";
  ASSERT_FALSE(Mapped("libEGL.so")) << "the test's own libraries map EGL: nothing to tell";
  ASSERT_TRUE(DynamicLibraryManager::Initial());
  EXPECT_FALSE(Mapped("libEGL.so")) << "Initial opened EGL";
  EXPECT_EQ(DynamicLibraryManager::GetEglProcAddress(nullptr), nullptr);

  // The boot animation's thread may ask first, beside the UI thread.
  void* answers[2] = {};
  std::thread other([&] { answers[1] = DynamicLibraryManager::GetEglProcAddress("eglGetDisplay"); });
  answers[0] = DynamicLibraryManager::GetEglProcAddress("eglGetDisplay");
  other.join();
  EXPECT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_TRUE(Mapped("libEGL.so"));
}

}  // namespace
}  // namespace Helvar
