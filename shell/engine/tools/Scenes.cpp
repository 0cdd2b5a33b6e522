/*
 * Builds the test scenes from computed pictures, so that no image files are needed. A builder sets
 * features and background through SetFeatures and the engine, then passes Placed windows to Add,
 * which uploads each one and appends it to the Scene in drawing order. The caller then renders
 * that list, and a builder returns false as soon as the engine turns something down. FindScene
 * searches the fixed table of builders, while scenes that draw without the engine sit in a
 * separate registry filled by AddFrameScene.
 */
#include "shell/engine/tools/Scenes.h"

#include <cmath>
#include <map>

namespace Helvar {
namespace UI {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Division truncates: 220 at alpha 230 gives 220 * 230 / 255 = 198. Every argument must be at most
// 255, or a channel would spill into the one above it.
std::uint32_t Premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
}

// Smooth pictures: both rasterisers sample them with linear filtering, so
// the texel grid leaves no hard edges to round differently.
Pixels Gradient(std::uint32_t width, std::uint32_t height, std::uint32_t alpha) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      pixels[std::size_t{y} * width + x] = Premultiplied(alpha, 255 * x / width, 255 * y / height, 160);
  return pixels;
}

Pixels Rings(std::uint32_t width, std::uint32_t height) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Dividing by 2.0 makes the subtraction floating point; in unsigned arithmetic the pixels
      // left of or above the centre would wrap.
      const double dx = x - width / 2.0, dy = y - height / 2.0;
      // A cosine of the distance from the centre, lifted into 0 to 1. One ring is 9 * 2 pi pixels
      // wide, about 57.
      const double wave = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 9.0);
      // Stays within 0 to 255, so 255 - level cannot wrap. The centre has level 255 and comes out
      // as red 255, green 96, blue 0.
      const auto level = static_cast<std::uint32_t>(wave * 255);
      pixels[std::size_t{y} * width + x] = Premultiplied(255, level, 96, 255 - level);
    }
  return pixels;
}

// A window-like picture: an opaque body, a darker title band at the top of
// the picture (the last rows: toolkit rows run bottom-up) and a transparent
// margin.
Pixels Panel(std::uint32_t width, std::uint32_t height) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool margin = x < 6 || y < 6 || x >= width - 6 || y >= height - 6;
      // The margin is tested first and takes the last 6 of these 40 rows. At height 220 the band
      // shows in rows 180 to 213. The height must be at least 40, or the unsigned subtraction
      // wraps and no band appears.
      const bool title = y >= height - 40;
      pixels[std::size_t{y} * width + x] =
          margin ? 0u : title ? Premultiplied(255, 40, 60, 120) : Premultiplied(230, 220, 225, 235 - 60 * y / height);
    }
  return pixels;
}

// Soft stripes: at a grazing angle they show what the texture filter does,
// without edges that two rasterisers' filters round differently.
Pixels Stripes(std::uint32_t width, std::uint32_t height) {
  Pixels pixels(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // The product of sine and cosine lies within -1 and 1, so the wave stays within 0 and 1.
      const double wave = 0.5 + 0.5 * std::sin(y / 12.0) * std::cos(x / 16.0);
      // The factor 220 leaves room for the offsets added below: red reaches at most 30 + 220 = 250
      // and green 60 + 110 = 170.
      const auto level = static_cast<std::uint32_t>(wave * 220);
      pixels[std::size_t{y} * width + x] = Premultiplied(255, 30 + level, 60 + level / 2, 150);
    }
  return pixels;
}

// An asymmetric picture of its own for the background scene.
ScenePicture Landscape() {
  ScenePicture picture{900, 400, Pixels(900 * 400)};
  for (std::uint32_t y = 0; y < picture.height; ++y)
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      // A disc of radius 60 around (200, 110), away from the centre so that a flipped or mirrored
      // picture is noticed. The double constants keep differences left of and above it from
      // wrapping.
      const bool sun = (x - 200.0) * (x - 200.0) + (y - 110.0) * (y - 110.0) < 60.0 * 60.0;
      picture.pixels[y * picture.width + x] =
          sun ? 0xFFF8D040u : Premultiplied(255, 40 + 150 * x / picture.width, 90, 200 - 160 * y / picture.height);
    }
  return picture;
}

// One window to add: pixels must hold width * height premultiplied values, and color is passed on
// with the transform.
struct Placed {
  std::uint32_t width, height;
  Pixels pixels;
  Vector position, angles, scale;
  std::uint32_t color;
};

// Creates the object, uploads its picture and places it. If a step fails, the unique_ptr frees the
// object and the scene keeps just what was added before.
bool Add(RenderEngineGL& engine, const Placed& p, Scene& scene) {
  std::unique_ptr<RenderObject> object(engine.CreateObject(p.width, p.height));
  if (!object || !engine.UpdateObject(object.get(), p.pixels.data(), p.width, p.height, false) ||
      !engine.SetObjectTransform(object.get(), true, p.color, p.position, p.angles, p.scale))
    return false;
  // Must come before the move, which leaves object null. The pointer stays good afterwards, since
  // moving the owner does not move the object.
  scene.list.push_back(object.get());
  scene.objects.push_back(std::move(object));
  return true;
}

// Applies a change and reports whether the engine kept it. The change runs a second time on what
// the engine now reports; if that alters one of the compared fields, the engine did not take the
// value. Asking for multiSampling 4 and getting 0 back gives 4 against 0, hence false. The change
// must therefore assign fixed values: one that increments a field would always look refused.
bool SetFeatures(RenderEngineGL& engine, const std::function<void(RenderFeatures&)>& change) {
  // Starts from the current features, so those the change does not touch keep their values.
  RenderFeatures features = engine.GetFeatures();
  change(features);
  engine.SetFeatures(features);
  RenderFeatures wanted = engine.GetFeatures();
  change(wanted);
  const RenderFeatures& taken = engine.GetFeatures();
  return wanted.motionBlur == taken.motionBlur && wanted.analogFilter == taken.analogFilter &&
         wanted.multiSampling == taken.multiSampling && wanted.textureFilter == taken.textureFilter &&
         wanted.stereoMode == taken.stereoMode;
}

bool Patches(RenderEngineGL& engine, const SceneOptions&, Scene& scene) {
  if (!SetFeatures(engine, [](RenderFeatures& f) { f.textureFilter = 2; })) return false;
  engine.SetBackgroundColor(0xFF182430u);
  engine.SetCamera({-20, 10, 0}, {0.04f, -0.06f, 0.0f});
  // Covers the plain case, a turn, a tilt with scaling, a translucent picture with a translucent
  // colour, and a strip 2000 wide in a 1280 wide frame.
  const Placed placed[] = {
      {420, 300, Gradient(420, 300, 255), {80, 60, 0}, {0, 0, 0}, {1, 1, 1}, 0xFFFFFFFFu},
      {360, 360, Rings(360, 360), {760, 80, -60}, {0, 0.45f, 0}, {1, 1, 1}, 0xFFFFFFFFu},
      {520, 220, Panel(520, 220), {300, 420, 0}, {-0.35f, 0, 0.05f}, {1.1f, 1.1f, 1}, 0xFFFFFFFFu},
      {240, 240, Gradient(240, 240, 200), {980, 430, 40}, {0.2f, -0.3f, 0.4f}, {1, 1, 1}, 0xC0FFFFFFu},
      {2000, 50, Rings(2000, 50), {-200, 650, 0}, {0, 0, 0}, {1, 1, 1}, 0xFFFFFFFFu},
  };
  for (const Placed& p : placed)
    if (!Add(engine, p, scene)) return false;
  return true;
}

// Three windows over the desk's colour: what the effects scenes vary.
bool Trio(RenderEngineGL& engine, Scene& scene) {
  // Leaves the features to the caller, so scenes built on it differ in nothing else.
  engine.SetBackgroundColor(0xFF182430u);
  const Placed placed[] = {
      {420, 300, Gradient(420, 300, 255), {150, 120, 0}, {0, 0.1f, 0}, {1, 1, 1}, 0xFFFFFFFFu},
      {360, 360, Rings(360, 360), {700, 160, -40}, {0, -0.2f, 0.05f}, {1, 1, 1}, 0xFFFFFFFFu},
      {520, 220, Panel(520, 220), {380, 400, 0}, {-0.2f, 0, 0.1f}, {1, 1, 1}, 0xFFFFFFFFu},
  };
  for (const Placed& p : placed)
    if (!Add(engine, p, scene)) return false;
  return true;
}

// The windows are added only once the features were accepted. The change runs after textureFilter
// is set and could override it.
bool WithFeatures(RenderEngineGL& engine, Scene& scene, const std::function<void(RenderFeatures&)>& change) {
  return SetFeatures(engine, [&](RenderFeatures& f) {
           f.textureFilter = 2;
           change(f);
         }) &&
         Trio(engine, scene);
}

// Adds no objects, so the frame consists of the background picture alone.
bool Background(RenderEngineGL& engine, const SceneOptions& options, Scene&) {
  const ScenePicture picture = options.picture.pixels.empty() ? Landscape() : options.picture;
  if (!SetFeatures(engine, [](RenderFeatures& f) { f.textureFilter = 2; })) return false;
  // Opaque: the picture shows undimmed.
  engine.SetBackgroundColor(0xFF000000u);
  return engine.SetBackground(picture.pixels.data(), picture.width, picture.height);
}

bool Blur(RenderEngineGL& engine, const SceneOptions&, Scene& scene) {
  if (!WithFeatures(engine, scene, [](RenderFeatures& f) { f.motionBlur = 2; })) return false;
  // This first frame gives the blur something to start from; the caller's render is the second.
  if (!engine.Render(scene.Frame(), false)) return false;
  // Moves the first window from (150, 120) to (260, 180), so the two frames differ by 110 across
  // and 60 down the y axis. The list cannot be empty here, since a failed Trio has already
  // returned.
  return engine.SetObjectPosition(scene.list.front(), {260, 180, 0});
}

bool Aniso(RenderEngineGL& engine, const SceneOptions&, Scene& scene) {
  if (!SetFeatures(engine, [](RenderFeatures& f) { f.textureFilter = 4; })) return false;
  engine.SetBackgroundColor(0xFF182430u);
  return Add(engine, {512, 512, Stripes(512, 512), {380, 100, 0}, {0.9f, 0, 0.1f}, {1, 1, 1}, 0xFFFFFFFFu}, scene);
}

bool Launcher(RenderEngineGL& engine, const SceneOptions&, Scene& scene) {
  SetDefaultFeatures(engine);
  engine.SetBackgroundColor(0xFF182430u);
  // Asked for its size, so the desk follows the engine's frame and not a fixed resolution.
  const RenderFrame* frame = engine.GetDC(false);
  return frame && MakeDesk(engine, frame->width, frame->height, scene);
}

// Leaves the list empty: the frame shows just the background colour.
bool Clear(RenderEngineGL& engine, const SceneOptions&, Scene&) {
  engine.SetBackgroundColor(0xFF182430u);
  return true;
}

// The names are what --scene accepts, and their order is the order in the usage text. FindScene
// hands out pointers into this table, so it has to live as long as the program.
const std::pair<const char*, SceneBuilder> kScenes[] = {
    {"patches", &Patches},
    {"background", &Background},
    {"analog", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.analogFilter = 3; });
     }},
    {"anaglyph", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.stereoMode = 2; });
     }},
    {"side0", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.stereoMode = 1; f.stereoSideMode = 0; });
     }},
    {"side1", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.stereoMode = 1; f.stereoSideMode = 1; });
     }},
    {"side2", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.stereoMode = 1; f.stereoSideMode = 2; });
     }},
    {"blur", &Blur},
    {"msaa", [](RenderEngineGL& e, const SceneOptions&, Scene& s) {
       return WithFeatures(e, s, [](RenderFeatures& f) { f.multiSampling = 4; });
     }},
    {"aniso", &Aniso},
    {"launcher", &Launcher},
    {"clear", &Clear},
};

}  // namespace

const SceneBuilder* FindScene(const std::string& name) {
  for (const auto& scene : kScenes)
    if (name == scene.first) return &scene.second;
  return nullptr;
}

namespace {

// A static inside the function is built on first use, so other sources can register during static
// initialisation whatever order they run in. Map entries do not move when more are added, which
// keeps pointers from FindFrameScene valid.
std::map<std::string, FrameScene>& FrameScenes() {
  static std::map<std::string, FrameScene> scenes;
  return scenes;
}

}  // namespace

std::string SceneNames() {
  std::string names;
  for (const auto& scene : kScenes) names += (names.empty() ? "" : " ") + std::string(scene.first);
  // The table above is never empty, so each of these names can start with a space. The map yields
  // them sorted.
  for (const auto& scene : FrameScenes()) names += " " + scene.first;
  return names;
}

// The returned true lets a source register by initialising a variable at namespace scope. A second
// scene under the same name replaces the first.
bool AddFrameScene(const std::string& name, FrameScene scene) {
  FrameScenes()[name] = std::move(scene);
  return true;
}

const FrameScene* FindFrameScene(const std::string& name) {
  const auto found = FrameScenes().find(name);
  return found == FrameScenes().end() ? nullptr : &found->second;
}

void SetDefaultFeatures(RenderEngineGL& engine) {
  SetFeatures(engine, [](RenderFeatures& f) {
    f.textureFilter = 2;
    f.analogFilter = 2;
  });
}

bool MakeDesk(RenderEngineGL& engine, std::uint32_t width, std::uint32_t height, Scene& scene) {
  // Laid out for 1920 x 1080 and moved to the viewport's proportions.
  const struct {
    // Sizes are used as they stand; just the positions below are scaled.
    std::uint32_t width, height;
    float x, y;
  } windows[] = {{1000, 1000, 460, 40}, {300, 200, 20, 20},    {300, 200, 20, 260},  {300, 200, 20, 500},
                 {300, 200, 20, 740},   {250, 250, 1500, 20},  {250, 250, 1500, 300}, {250, 250, 1500, 580},
                 {400, 120, 1480, 900}, {1920, 60, 0, 1010}};
  // At 1280 x 720 both factors are 2/3, so the large window moves from (460, 40) to about (307,
  // 27) and stays 1000 x 1000. It comes first in the list and is therefore drawn before the
  // others.
  const float sx = static_cast<float>(width) / 1920.0f, sy = static_cast<float>(height) / 1080.0f;
  for (const auto& w : windows)
    if (!Add(engine, {w.width, w.height, Panel(w.width, w.height), {w.x * sx, w.y * sy, 0}, {0, 0.1f, 0}, {1, 1, 1},
                      0xFFFFFFFFu},
             scene))
      return false;
  return true;
}

}  // namespace UI
}  // namespace Helvar
