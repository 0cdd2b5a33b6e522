// The animation's clock and scene without a display: the layered window's
// alpha over time, the end, and the streaks a seed makes (counted against
// a few lines of Python over the same generator).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/boot/BootScene.h"
#include "shell/boot/BootTimeline.h"

namespace Helvar {
namespace {

TEST(BootTimelineTest, AlphaTableAndEnd) {
  const std::pair<std::int64_t, float> rows[] = {{0, 0.0f},    {175, 0.25f}, {350, 0.5f}, {700, 1.0f}, {2000, 1.0f},
                                                 {3150, 1.0f}, {3325, 0.5f}, {3500, 0.0f}, {4000, 0.0f}};
  for (const auto& [ms, alpha] : rows) EXPECT_NEAR(BootTimeline::LayeredAlpha(ms), alpha, 1e-5) << ms << " ms";
  EXPECT_TRUE(BootTimeline::GoesOn(4249));
  EXPECT_FALSE(BootTimeline::GoesOn(4250));
  EXPECT_FLOAT_EQ(BootTimeline::CameraTime(0), -40.0f);
  EXPECT_FLOAT_EQ(BootTimeline::CameraTime(3500), 60.0f);
}

// What the Python next to this test counts for `seed`.
int PythonCount(std::uint32_t seed) {
  const char* source = std::getenv("HLV_SOURCE_DIR");  // set by CTest
  if (!source) return -1;
  const std::string command =
      "/usr/bin/python3 " + std::string(source) + "/shell/boot/tests/particle_count.py " + std::to_string(seed);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  int count = -1;
  if (std::fscanf(pipe, "%d", &count) != 1) count = -1;
  pclose(pipe);
  return count;
}

TEST(BootSceneTest, ASeedsStreaksAreThoseOfTheSameGeneratorInPython) {
  for (std::uint32_t seed : {12345u, 0u, 4000000000u}) {
    BootRandom random(seed);
    EXPECT_EQ(static_cast<int>(MakeParticles(random).size()), PythonCount(seed)) << "seed " << seed;
  }
}

TEST(BootSceneTest, MeshesHoldEveryStreakShadedFromItsCapsulesHeight) {
  BootRandom random(12345);
  const std::vector<BootParticle> particles = MakeParticles(random);
  ASSERT_FALSE(particles.empty());
  const BootMeshes meshes = BuildMeshes(particles);
  EXPECT_EQ(meshes.particles.size(), particles.size() * 72);
  EXPECT_EQ(meshes.indices.size(), particles.size() * 120 * 3);
  EXPECT_LT(*std::max_element(meshes.indices.begin(), meshes.indices.end()), meshes.particles.size());
  EXPECT_EQ(meshes.backdrop.size(), 6u);
  for (size_t n = 0; n < particles.size(); ++n) {
    // The capsule's tip (its vertex 0, at its own height 0) is shaded
    // 240/256 wherever the streak is; its upper side is brighter than its
    // lower one.
    const BootVertex* capsule = &meshes.particles[n * 72];
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t c = (particles[n].argb >> shift) & 0xFF;
      EXPECT_EQ((capsule[0].argb >> shift) & 0xFF, c * 255 * 240 >> 16) << "streak " << n;
    }
    const auto [low, high] = std::minmax_element(capsule, capsule + 72, [](const BootVertex& a, const BootVertex& b) {
      return a.y < b.y;
    });
    const std::uint32_t c = (particles[n].argb >> 8) & 0xFF;
    if (c > 8) {
      EXPECT_GT((high->argb >> 8) & 0xFF, (low->argb >> 8) & 0xFF) << "streak " << n;
    }
    EXPECT_EQ(capsule[0].argb >> 24, 0xFFu);
  }
}

}  // namespace
}  // namespace Helvar
