// glscene --scene NAME --out FILE.png [--picture FILE] [--repeat N]: renders
// a named scene at 1280 x 720 with the engine and writes the frame; with
// --repeat, N more frames (render and read-back) and then "frames/s F".
// Scenes drawn without the engine (linked in beside it) take only --out.
// glscene --adapters: the adapter names, one a line.
#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "helvar/Core.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/tools/Scenes.h"

namespace {

using namespace Helvar::UI;

// Turns one scene name into a PNG, and optionally into a frame rate. After reading the arguments,
// main takes one of three routes: list the adapters, let a scene draw its own picture, or create
// the engine, build the scene and render it. Both drawing routes end in WritePng, while
// ReadPicture supplies the optional input picture in the premultiplied form the scenes use. The
// exit status is 0 for success, 1 for a failure and 2 for wrong arguments.
int Usage() {
  std::fprintf(stderr,
               "usage: glscene --scene NAME --out FILE.png [--picture FILE] [--repeat N]   (scenes: %s)\n"
               "       glscene --adapters\n",
               SceneNames().c_str());
  return 2;
}

// Top-down premultiplied BGRA into a straight RGBA PNG.
bool WritePng(const RenderFrame& frame, const std::string& path) {
  // The last argument skips clearing the image, since the loops below write each byte of it.
  wxImage image(static_cast<int>(frame.width), static_cast<int>(frame.height), false);
  image.SetAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    // The stride counts bytes, so the row is found through a byte pointer; rows may be longer than
    // width * 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(frame.pixels) +
                                                             std::ptrdiff_t{y} * frame.stride);
    for (std::uint32_t x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel = row[x];
      const std::uint32_t a = pixel >> 24;
      const std::size_t at = std::size_t{y} * frame.width + x;
      for (int channel = 0; channel < 3; ++channel) {
        // Shifts of 16, 8 and 0 pick red, green and blue in the order wxImage stores them.
        const std::uint32_t value = (pixel >> (16 - 8 * channel)) & 0xFF;
        // Undoes the premultiplication: 100 at alpha 200 becomes 100 * 255 / 200 = 127. Alpha 0
        // would divide by zero and gives black; the cap holds a channel that exceeds its alpha,
        // such as 210 at alpha 200, which comes to 267.
        rgb[at * 3 + channel] = static_cast<unsigned char>(a ? std::min<std::uint32_t>(255, value * 255 / a) : 0);
      }
      alpha[at] = static_cast<unsigned char>(a);
    }
  }
  return image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
}

// Any picture the toolkit reads, as premultiplied top-down rows.
bool ReadPicture(const std::string& path, ScenePicture& picture) {
  wxImage image;
  if (!image.LoadFile(wxString::FromUTF8(path.c_str()))) return false;
  picture.width = static_cast<std::uint32_t>(image.GetWidth());
  picture.height = static_cast<std::uint32_t>(image.GetHeight());
  picture.pixels.resize(std::size_t{picture.width} * picture.height);
  const unsigned char* rgb = image.GetData();
  // A picture without an alpha channel counts as opaque.
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t a = alpha ? alpha[i] : 255;
    // Multiplication and division bind tighter than the shift, so each channel is scaled first:
    // 200 at alpha 128 gives 200 * 128 / 255 = 100.
    picture.pixels[i] = (a << 24) | (rgb[i * 3] * a / 255 << 16) | (rgb[i * 3 + 1] * a / 255 << 8) |
                        (rgb[i * 3 + 2] * a / 255);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps the toolkit initialised until main returns; the image code and strings below depend on
  // it.
  wxInitializer initializer;
  if (!initializer.IsOk()) return 1;
  Helvar::DynamicLibraryManager::Initial();
  // Registers the image formats; without the PNG handler SaveFile could not write the frame.
  wxInitAllImageHandlers();
  std::string scene, out, picture;
  long repeat = 0;
  bool adapters = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--adapters") == 0) {
      adapters = true;
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      scene = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--picture") == 0 && i + 1 < argc) {
      picture = argv[++i];
    } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      // Text that is not a number reads as 0, which means no timing run.
      repeat = std::strtol(argv[++i], nullptr, 10);
      if (repeat < 0) return Usage();
    } else {
      return Usage();
    }
  }
  if (adapters) {
    wxArrayString names;
    RenderEngine::EnumAdapters(RenderEngine::OPENGL, names);
    for (const wxString& name : names) std::printf("%s\n", name.utf8_str().data());
    return names.IsEmpty() ? 1 : 0;
  }
  // Looked up before the engine exists, because these scenes bring their own GL device. A name
  // found here wins over an engine scene of the same name.
  if (const FrameScene* draw = FindFrameScene(scene)) {
    if (out.empty()) return Usage();
    ScenePicture drawn;
    if (!(*draw)(1280, 720, drawn)) {
      std::fprintf(stderr, "glscene: cannot draw scene %s\n", scene.c_str());
      return 1;
    }
    // Only points at the pixels in drawn, which must outlive it. Rows are packed: 1280 pixels make
    // a stride of 5120 bytes.
    const RenderFrame frame{drawn.pixels.data(), drawn.width, drawn.height, static_cast<std::int32_t>(drawn.width * 4)};
    return WritePng(frame, out) ? 0 : 1;
  }
  const SceneBuilder* build = FindScene(scene);
  if (!build || out.empty()) return Usage();
  SceneOptions options;
  // Read before the engine is created, so an unreadable file ends the run early.
  if (!picture.empty() && !ReadPicture(picture, options.picture)) {
    std::fprintf(stderr, "glscene: cannot read %s\n", picture.c_str());
    return 1;
  }
  if (!RenderEngine::Create(nullptr, 1280, 720, RenderEngine::OPENGL, 0)) return 1;
  auto* engine = static_cast<RenderEngineGL*>(RenderEngine::GetInstance());
  // Stays a failure until the PNG has been written.
  int status = 1;
  {
    // The inner scope frees the scene's objects before Cleanup takes the engine down.
    Scene objects;
    if ((*build)(*engine, options, objects) && engine->Render(objects.Frame(), false)) {
      const RenderFrame* frame = engine->GetDC(true);
      if (frame && WritePng(*frame, out)) status = 0;
      engine->ReleaseDC(frame);
      if (status == 0 && repeat > 0) {
        // The clock starts after the first frame and its PNG, so building the scene and encoding
        // the file do not count.
        const auto start = std::chrono::steady_clock::now();
        for (long n = 0; n < repeat; ++n) {
          engine->Render(objects.Frame(), false);
          // Reading each frame back is part of what is timed.
          engine->ReleaseDC(engine->GetDC(true));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // For example, 100 frames in 2 seconds print 50.0.
        std::printf("frames/s %.1f\n", static_cast<double>(repeat) / seconds);
      }
    } else {
      std::fprintf(stderr, "glscene: the engine refused scene %s\n", scene.c_str());
    }
  }
  RenderEngine::Cleanup();
  return status;
}
