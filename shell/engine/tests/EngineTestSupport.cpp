/*
 * Registers a process-wide gtest environment that binds EGL before the first test, and gives the
 * tests one path from engine creation to pixels they own. MakeEngine goes through the factory, and
 * RenderAndRead draws a list, borrows the frame and copies it out before releasing it. LogCapture
 * works through gtest's single stdout capture, so two captures can't be open at once.
 */
#include "shell/engine/tests/EngineTestSupport.h"

#include <cstdlib>
#include <sstream>

#include "helvar/Core.h"
#include "helvar/Log.h"

namespace Helvar {
namespace UI {
namespace testing {
namespace {

// The core binds libEGL at start-up; the tests do the same once.
class EglEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The final 0 keeps a value already set in the environment. It is set before the library is
    // bound, so the driver can see it when it starts.
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EglEnvironment);

}  // namespace

LogCapture::LogCapture() {
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  ::testing::internal::CaptureStdout();
}

LogCapture::~LogCapture() {
  // Closes a capture that Lines() never read; otherwise the next CaptureStdout would abort.
  if (open_) ::testing::internal::GetCapturedStdout();
}

std::vector<std::string> LogCapture::Lines() {
  std::vector<std::string> lines;
  if (!open_) return lines;
  // Reading ends the capture, so a second call returns an empty list.
  open_ = false;
  std::istringstream text(::testing::internal::GetCapturedStdout());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // Counts the texts matched so far. A line advances it by one at most, so wanted {"a", "b"} is
  // not met by the single line "ab".
  std::size_t next = 0;
  for (const std::string& line : lines)
    if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) ++next;
  if (next == wanted.size()) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << "missing \"" << wanted[next] << "\" (after " << next << " of " << wanted.size() << ") in:";
  for (const std::string& line : lines) message << "\n  " << line;
  return ::testing::AssertionFailure() << message.str();
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

RenderEngineGL* MakeEngine(std::uint32_t width, std::uint32_t height) {
  if (!RenderEngine::Create(nullptr, width, height, RenderEngine::OPENGL, 0)) return nullptr;
  return static_cast<RenderEngineGL*>(RenderEngine::GetInstance());
}

Picture Copy(const RenderFrame& frame) {
  Picture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  // Widened first so that the product can't wrap in 32 bits.
  picture.pixels.resize(std::size_t{frame.width} * frame.height);
  // The stride is in bytes and may differ from width * 4, so rows are copied singly and packed.
  for (std::uint32_t y = 0; y < frame.height; ++y)
    std::copy_n(reinterpret_cast<const std::uint8_t*>(frame.pixels) + std::ptrdiff_t{y} * frame.stride,
                std::size_t{frame.width} * 4, reinterpret_cast<std::uint8_t*>(picture.pixels.data() + std::size_t{y} * frame.width));
  return picture;
}

Picture RenderAndRead(RenderEngineGL& engine, std::vector<RenderObject*> objects) {
  const RenderList list{static_cast<std::uint32_t>(objects.size()), objects.data()};
  if (!engine.Render(list, true)) return Picture{};
  const RenderFrame* frame = engine.GetDC(true);
  if (!frame) return Picture{};
  Picture picture = Copy(*frame);
  engine.ReleaseDC(frame);
  return picture;
}

void EngineTest::TearDown() {
  RenderEngine::Cleanup();
  RenderEngineGL::SetProcLoader(nullptr);
}

}  // namespace testing
}  // namespace UI
}  // namespace Helvar
