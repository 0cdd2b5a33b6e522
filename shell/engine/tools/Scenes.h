#pragma once
// Named scenes the glscene tool renders with the engine, each a fixed
// arrangement of objects, camera and features so that two rasterisers can
// be compared picture for picture; and the ten-window desk that the
// launcher scene and the engine's benchmark draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace UI {

// What a scene draws: its objects (freed by the caller before the engine
// goes) and the list of one frame, in drawing order.
struct Scene {
  std::vector<std::unique_ptr<RenderObject>> objects;
  std::vector<RenderObject*> list;
  RenderList Frame() const { return RenderList{static_cast<std::uint32_t>(list.size()), list.data()}; }
};

// A picture as SetBackground takes it: premultiplied BGRA, top row first.
struct ScenePicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

struct SceneOptions {
  // The background scene's picture; empty: one of its own.
  ScenePicture picture;
};

// Sets the engine's features, camera and background and fills `scene`;
// a scene that shows change over time (blur) renders its earlier frames.
// False when the engine refuses part of it. The caller renders the frame.
using SceneBuilder = std::function<bool(RenderEngineGL& engine, const SceneOptions& options, Scene& scene)>;

// Null for an unknown name.
const SceneBuilder* FindScene(const std::string& name);
// The names of both kinds, for the usage text.
std::string SceneNames();

// A scene drawn without the engine, on a GL device of its own: its picture
// at the given size, or false.
using FrameScene = std::function<bool(std::uint32_t width, std::uint32_t height, ScenePicture& picture)>;
// Sources linked into glscene beside it add theirs during static
// initialisation; true.
bool AddFrameScene(const std::string& name, FrameScene scene);
// Null for an unknown name.
const FrameScene* FindFrameScene(const std::string& name);

// Ten windows as a launcher shows them, placed for the engine's viewport:
// one large, nine small ones around it, each with a window-like picture.
bool MakeDesk(RenderEngineGL& engine, std::uint32_t width, std::uint32_t height, Scene& scene);
// The launcher's default features: linear filtering, analog filter 2.
void SetDefaultFeatures(RenderEngineGL& engine);

}  // namespace UI
}  // namespace Helvar
