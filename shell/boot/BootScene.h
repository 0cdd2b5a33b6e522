#pragma once
// The animation's scene on the CPU: rings of coloured streaks (capsules)
// in nine layers along the camera's path, and the pale backdrop, as vertex
// and index arrays ready for the GPU.
#include <cstdint>
#include <vector>

#include "shell/boot/BootRandom.h"

namespace Helvar {

// Position and ARGB colour: 16 bytes, as the GPU reads them.
struct BootVertex {
  float x, y, z;
  std::uint32_t argb;
};

struct BootParticle {
  float x, y, z;
  std::uint32_t argb;
  std::uint32_t shape;  // 0 to 2: the capsule of length 3, 8 or 16
};

// The streaks, drawn from `random` in the scene's order: for each layer,
// ring and angle a creation draw, then the two jitters, the colour and the
// shape of each streak made.
std::vector<BootParticle> MakeParticles(BootRandom& random);

struct BootMeshes {
  std::vector<BootVertex> particles;     // 72 per streak
  std::vector<std::uint32_t> indices;    // 120 triangles per streak
  std::vector<BootVertex> backdrop;      // a fan of 4 triangles
};

// Each streak's capsule moved to its place, its colour shaded by the
// capsule's own height so that the upper side is brighter.
BootMeshes BuildMeshes(const std::vector<BootParticle>& particles);

}  // namespace Helvar
