#pragma once
// The animation's frames on its own GL device (the animation thread's
// context, current on that thread): the backdrop and the streaks drawn into
// frame texture A, last frame's picture B laid over them as a trail, then A
// drawn back into B with its colour channels a little apart (BootFringe),
// which leaves the colour fringe. B is the picture shown. With a stereo
// code the streaks are drawn once per eye: red and cyan (4), or side by
// side (1 cropped, 2 squeezed, 3 letterboxed halves).
#include <cstdint>
#include <memory>
#include <vector>

#include "shell/boot/BootScene.h"
#include "shell/engine/gl/GlDevice.h"

namespace Helvar {

class BootRenderer {
 public:
  // Null when a buffer or texture cannot be made (a stereo target that
  // cannot be made only turns stereo off). `device` must be current.
  static std::unique_ptr<BootRenderer> Create(UI::GlDevice* device, int width, int height, int stereo,
                                              const BootMeshes& meshes);
  ~BootRenderer();
  BootRenderer(const BootRenderer&) = delete;
  BootRenderer& operator=(const BootRenderer&) = delete;

  // The frame at camera time `t` under opacity `alpha` (255: opaque).
  void Draw(float t, std::uint8_t alpha);
  // Clears the trail, as at the start: what frames drawn before (to get
  // the driver's shaders ready, say) left in it is gone.
  void ClearTrail();
  // The shown picture, bottom row first, premultiplied 0xAARRGGBB.
  const std::vector<std::uint32_t>& ReadShown();

  int stereo() const { return stereo_; }

  struct Parts;

 private:
  explicit BootRenderer(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
  int stereo_ = 0;
};

}  // namespace Helvar
