/*
 * Builds the scene's geometry on the CPU. MakeParticles scatters streaks on rings in nine layers
 * along z, and BuildMeshes turns each into a shaded capsule in one shared vertex and index list,
 * adding the backdrop. The scene depends only on the state of the generator passed in, so adding,
 * dropping or reordering a draw changes everything after it.
 */
#include "shell/boot/BootScene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Helvar {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSlices = 12;
constexpr int kStacks = 6;
constexpr int kCapsuleVertices = kSlices * kStacks;
constexpr float kCapsuleRadius = 0.05f;
constexpr std::array<float, 3> kCapsuleLengths = {3.0f, 8.0f, 16.0f};

constexpr std::array<std::uint32_t, 7> kColours = {0xFFC01A1C, 0xFF19CD16, 0xFF20D5CE, 0xFFD41ED5,
                                                   0xFFCCCD19, 0xFF646464, 0xFF050505};
constexpr std::array<float, 5> kRingJitter = {-0.05f, -0.025f, 0.0f, 0.025f, 0.05f};
constexpr std::array<float, 5> kDepthJitter = {-1.5f, -0.5f, 0.0f, 0.5f, 1.5f};
constexpr std::array<float, 4> kRingRadii = {0.4f, 0.7f, 1.0f, 1.3f};
constexpr int kLayers = 9;
constexpr int kAngles = 30;

template <class Table>
auto Pick(const Table& table, BootRandom& random) {
  return table[random.Next() % table.size()];
}

// A capsule along z of `length` around the origin: 6 stacks of 12 slices,
// vertex j + 12 i for stack i and slice j.
std::array<BootVertex, kCapsuleVertices> Capsule(float length) {
  std::array<BootVertex, kCapsuleVertices> vertices{};
  for (int i = 0; i < kStacks; ++i) {
    const float phi = static_cast<float>(i) * kPi / (kStacks - 1);
    // phi goes in steps of 36 degrees: stacks 0 to 2 sit at the +z end, 3 to 5 at the other, and
    // the gap between 2 and 3 becomes the tube. At the first and last stack the slices meet in a
    // point.
    const float cap = phi < kPi / 2 ? length / 2 : -length / 2;
    for (int j = 0; j < kSlices; ++j) {
      const float theta = static_cast<float>(j) * 2 * kPi / kSlices;
      vertices[static_cast<size_t>(j + kSlices * i)] = {std::cos(theta) * std::sin(phi) * kCapsuleRadius,
                                                        std::sin(theta) * std::sin(phi) * kCapsuleRadius,
                                                        std::cos(phi) * kCapsuleRadius + cap, 0};
    }
  }
  return vertices;
}

// Each colour channel c becomes (c × alpha × shade) >> 16, clamped.
std::uint32_t Shaded(std::uint32_t argb, float capsuleY) {
  const std::uint32_t alpha = argb >> 24;
  // For a capsule's y of about ±0.0476 shade runs from 186 to 293, so a channel of 192 at alpha
  // 255 becomes 138 below and 218 above. The clamp at 0 comes before the cast because converting a
  // negative float to unsigned is undefined.
  const auto shade = static_cast<std::uint32_t>(std::max(0.0f, std::trunc(capsuleY * 1124.75f + 240.2875f)));
  std::uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t c = (argb >> shift) & 0xFF;
    result |= std::min<std::uint32_t>((c * alpha * shade) >> 16, 255) << shift;
  }
  return result;
}

}  // namespace

std::vector<BootParticle> MakeParticles(BootRandom& random) {
  std::vector<BootParticle> particles;
  // By layer the chance is 0.1, 0.3, 0.5, 0.7, 0.9, 0.5, 0.1, 0.02 and 0.004.
  double probability = 0.1;
  for (int layer = 0; layer < kLayers; ++layer) {
    const float depth = 10.0f * static_cast<float>(layer);
    for (float radius : kRingRadii) {
      for (int k = 0; k < kAngles; ++k) {
        // At 0.1 the limit is 3276.7, so draws of 0 to 3276 place a streak. A miss uses one random
        // number, a hit five.
        if (!(probability * BootRandom::kMax > random.Next())) continue;
        const float angle = static_cast<float>(k) * 12.0f * kPi / 180.0f;
        const float ring = Pick(kRingJitter, random);
        const float along = Pick(kDepthJitter, random);
        const std::uint32_t colour = Pick(kColours, random);
        const std::uint32_t shape = random.Next() % 3;
        // The sine term in z tilts each ring, and the one ring jitter moves x and y together.
        particles.push_back({radius * std::sin(angle) + ring, radius * std::cos(angle) + ring,
                             radius * std::sin(angle) + depth + along, colour, shape});
      }
    }
    if (layer < 4) {
      probability += 0.2;
    } else if (layer == 4) {
      probability = 0.5;
    } else {
      probability /= 5;
    }
  }
  return particles;
}

BootMeshes BuildMeshes(const std::vector<BootParticle>& particles) {
  std::array<std::array<BootVertex, kCapsuleVertices>, 3> capsules;
  for (size_t shape = 0; shape < capsules.size(); ++shape) capsules[shape] = Capsule(kCapsuleLengths[shape]);

  BootMeshes meshes;
  meshes.particles.reserve(particles.size() * kCapsuleVertices);
  meshes.indices.reserve(particles.size() * (kStacks - 1) * kSlices * 6);
  for (size_t n = 0; n < particles.size(); ++n) {
    const BootParticle& particle = particles[n];
    // Shading takes the capsule's own y, before the offset, so streaks are lit alike wherever they
    // stand.
    for (const BootVertex& v : capsules[particle.shape % 3])
      meshes.particles.push_back({v.x + particle.x, v.y + particle.y, v.z + particle.z, Shaded(particle.argb, v.y)});
    const auto base = static_cast<std::uint32_t>(n * kCapsuleVertices);
    for (std::uint32_t i = 0; i + 1 < kStacks; ++i) {
      for (std::uint32_t j = 0; j < kSlices; ++j) {
        // Slice 11 joins slice 0 again, which closes the tube.
        const std::uint32_t next = (j + 1) % kSlices;
        // Two triangles per quad. The renderer culls by winding, so changing the corner order
        // would hide the faces.
        meshes.indices.insert(meshes.indices.end(),
                              {base + j + kSlices * i, base + j + kSlices * (i + 1), base + next + kSlices * i,
                               base + j + kSlices * (i + 1), base + next + kSlices * (i + 1), base + next + kSlices * i});
      }
    }
  }
  // A triangle fan: the white centre, four grey corners, and the first corner again to close the
  // fourth triangle.
  meshes.backdrop = {{0, 0, 0, 0xFFFFFFFF},  {-1, 1, 0, 0xFFCCCCCC}, {1, 1, 0, 0xFFCCCCCC},
                     {1, -1, 0, 0xFFCCCCCC}, {-1, -1, 0, 0xFFCCCCCC}, {-1, 1, 0, 0xFFCCCCCC}};
  return meshes;
}

}  // namespace Helvar
