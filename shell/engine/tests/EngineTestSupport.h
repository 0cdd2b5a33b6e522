#pragma once
// Shared by the engine's tests: the process set-up (the core's EGL binding,
// llvmpipe on two threads), log capture, engines made through the factory,
// and pictures read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace UI {
namespace testing {

// Lines the logger wrote while it lived, at every level.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines();

 private:
  bool open_ = true;
};

// Whether `wanted` appear in this order among `lines` (each as part of a line).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);
bool Contains(const std::vector<std::string>& lines, const std::string& text);

// The process's engine after RenderEngine::Create(null window, size, 1, 0),
// or a failed assertion.
RenderEngineGL* MakeEngine(std::uint32_t width, std::uint32_t height);

// A read-back frame, top row first.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

// A copy of a frame the engine handed out.
Picture Copy(const RenderFrame& frame);
// Renders the list and reads the frame back.
Picture RenderAndRead(RenderEngineGL& engine, std::vector<RenderObject*> objects);

// Removes the engine and restores the core's EGL binding after each test.
class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

}  // namespace testing
}  // namespace UI
}  // namespace Helvar
