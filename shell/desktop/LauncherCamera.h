#pragma once
// The 3D launcher's camera depth: the stored magnification (0 to 255, 170
// the resting place) and the camera z it stands for, and the range the
// right-button zoom may move z in. `cameraDistance` is the engine's
// (negative below 1375 pixels of height, positive above).
#include <cstdint>
#include <optional>

namespace Helvar {
namespace UI {

// z = 3 d m / 510 - d with d = -trunc(distance) and m the low byte: 170
// gives 0, 0 gives -d, 255 gives d / 2 (integer steps).
float CameraZFromMagnification(std::int32_t magnification, float cameraDistance);

// The magnification that gives back `z`: (trunc(z) + d) x 255 / (d + d / 2).
// None when that range is empty (a viewport 1375 pixels high, where the
// camera distance truncates to 0).
std::optional<std::int32_t> MagnificationFromCameraZ(float z, float cameraDistance);

// `z` inside [min(c, -c / 2), max(c, -c / 2)]: the zoom's ends, whichever
// way round the camera distance c puts them.
float ClampZoom(float z, float cameraDistance);

}  // namespace UI
}  // namespace Helvar
