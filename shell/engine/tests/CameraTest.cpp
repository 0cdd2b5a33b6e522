// The camera and the background picture's fit, on read-back frames.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/engine/tests/FrameProbe.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::MakeEngine;
using testing::MakePatch;
using testing::Measure;
using testing::Picture;
using testing::RenderAndRead;

// One unit of arc on a circle of diameter 3456, in radians: 1 / 1728.
constexpr float kPixelAngle = 2.0f / 3456.0f;

using CameraTest = EngineTest;

// Turning the camera by o pixel angles brings what lies o pixels further
// along to where the unturned camera shows the start: the display space's
// pan relies on it.
TEST_F(CameraTest, TurningByPixelAnglesPansByPixels) {
  RenderEngineGL* engine = MakeEngine(320, 240);
  ASSERT_NE(engine, nullptr);
  engine->SetBackgroundColor(0xFF000000u);
  // Looks at the blue byte alone; an edge pixel counts once it is at least half bright.
  const auto white = [](std::uint32_t p) { return (p & 0xFF) >= 0x80; };
  // Renders one fresh patch under the given camera and measures where its white pixels fall, so
  // that the frames can be compared by position.
  auto place = [&](Vector position, Vector angles) {
    auto patch = MakePatch(*engine, 40, 30, 0xFFFFFFFFu, position);
    // Read after the patch is made, so that only SetCamera's own invalidation is counted.
    const std::uint32_t before = engine->invalidations();
    engine->SetCamera({0, 0, 0}, angles);
    EXPECT_EQ(engine->invalidations(), before + 1) << "one invalidation a call";
    return Measure(RenderAndRead(*engine, {patch.get()}), white);
  };
  const auto home = place({140, 100, 0}, {0, 0, 0});
  // The patch is 40 x 30, about 1200 pixels; a nearly empty frame must not serve as the reference.
  ASSERT_GT(home.count, 1000);
  // Each position is the home one moved by as many pixels as the camera turns: 140 + 90 = 230 with
  // angle 1, and 100 + 70 = 170 with angle 0. The patch should therefore appear where it was at
  // home.
  const struct {
    const char* name;
    Vector position, angles;
  } cases[] = {{"angle 1, 90 px", {230, 100, 0}, {0, 90 * kPixelAngle, 0}},
               {"angle 1, -120 px", {20, 100, 0}, {0, -120 * kPixelAngle, 0}},
               {"angle 0, 70 px", {140, 170, 0}, {70 * kPixelAngle, 0, 0}},
               {"angle 0, -80 px", {140, 20, 0}, {-80 * kPixelAngle, 0, 0}}};
  for (const auto& c : cases) {
    const auto moved = place(c.position, c.angles);
    EXPECT_NEAR(moved.x, home.x, 1.0) << c.name;
    EXPECT_NEAR(moved.y, home.y, 1.0) << c.name;
    EXPECT_NEAR(moved.width(), home.width(), 1) << c.name;
  }
}

// Writes the pixels as binary PPM, red first, and drops the alpha byte. The binary mode keeps
// bytes that look like line ends unchanged.
void WritePpm(const std::string& path, const std::vector<std::uint32_t>& pixels, std::uint32_t width,
              std::uint32_t height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (const std::uint32_t p : pixels) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

// Runs a shell command and returns what it printed. Standard error is joined in because
// ImageMagick's compare prints its metric there. If the pipe cannot be opened the result is empty.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

// The picture covers the viewport, centred, cut equally on the long axis:
// what ImageMagick's cover-and-crop makes of the same picture.
TEST_F(CameraTest, BackgroundFitEqualsCoverAndCrop) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "background-fit";
  fs::create_directories(folder);
  // Asymmetric: a gradient with a block near one corner, so that a wrong
  // shift or a mirror shows.
  const std::uint32_t w = 1000, h = 500;
  std::vector<std::uint32_t> picture(w * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const bool block = x >= 80 && x < 260 && y >= 40 && y < 150;
      // The division comes before the shift: x = 500 gives 500 x 255 / 1000 = 127 in the red byte.
      // Red grows to the right and green downwards.
      picture[y * w + x] = block ? 0xFFF0E020u : 0xFF000000u | (x * 255 / w << 16) | (y * 255 / h << 8) | 0x60u;
    }
  WritePpm((folder / "picture.ppm").string(), picture, w, h);

  RenderEngineGL* engine = MakeEngine(1920, 1080);
  ASSERT_NE(engine, nullptr);
  RenderFeatures features = engine->GetFeatures();
  features.textureFilter = 2;
  engine->SetFeatures(features);
  engine->SetBackgroundColor(0xFF000000u);
  ASSERT_TRUE(engine->SetBackground(picture.data(), w, h));
  // The picture is 2:1, wider than both viewports, so height sets the scale. At 1920 x 1080 it
  // grows to 2160 x 1080 and loses 120 columns on each side; at 800 x 1000 it grows to 2000 x 1000
  // and loses 600.
  const struct {
    std::uint32_t width, height;
  } viewports[] = {{1920, 1080}, {800, 1000}};
  for (const auto& v : viewports) {
    const std::string size = std::to_string(v.width) + "x" + std::to_string(v.height);
    SCOPED_TRACE(size);
    ASSERT_TRUE(engine->Resize(0, 0, v.width, v.height));
    const Picture frame = RenderAndRead(*engine, {});
    ASSERT_EQ(frame.width, v.width);
    const std::string ours = (folder / ("ours-" + size + ".ppm")).string();
    const std::string theirs = (folder / ("magick-" + size + ".ppm")).string();
    WritePpm(ours, frame.pixels, frame.width, frame.height);
    // The ^ makes the resize cover the size rather than fit inside it, and the centred extent then
    // cuts both sides equally.
    Output("convert " + (folder / "picture.ppm").string() + " -filter Triangle -resize " + size + "^ -gravity center -extent " +
        size + " " + theirs);
    // Counts the pixels that differ by more than 3 percent, which leaves room for rounding between
    // the two filters; null: discards the difference image.
    const std::string differing = Output("compare -metric AE -fuzz 3% " + ours + " " + theirs + " null:");
    // One pixel in a hundred may differ: 20736 at 1920 x 1080 and 8000 at 800 x 1000.
    const long limit = static_cast<long>(v.width) * v.height / 100;
    EXPECT_LE(std::atol(differing.c_str()), limit) << "differing pixels: " << differing;
    // atol reads an error message as 0, which would pass the limit above. Requiring a leading
    // digit makes the test fail when the tool is absent or reports an error.
    EXPECT_FALSE(differing.empty() || differing[0] < '0' || differing[0] > '9') << differing;
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
