#pragma once
// Named scenes the glscene tool renders with the engine, each a fixed
// arrangement of objects, camera and features so that two rasterisers can
// be compared picture for picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace UI {

// Builds the scene on `engine` and renders one frame into its back buffer;
// false when the engine refuses part of it. The scene's objects go to
// `objects`, which the caller empties before the engine goes.
using SceneObjects = std::vector<std::unique_ptr<RenderObject>>;
using SceneBuilder = std::function<bool(RenderEngineGL& engine, SceneObjects& objects)>;

// Null for an unknown name.
const SceneBuilder* FindScene(const std::string& name);
// The names, for the usage text.
std::string SceneNames();

}  // namespace UI
}  // namespace Helvar
