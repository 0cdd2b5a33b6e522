// glscene --scene NAME --out FILE.png: renders a named scene at 1280 x 720
// with the engine and writes the frame. glscene --adapters: the adapter
// names, one a line.
#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "helvar/Core.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/tools/Scenes.h"

namespace {

using namespace Helvar::UI;

int Usage() {
  std::fprintf(stderr, "usage: glscene --scene NAME --out FILE.png   (scenes: %s)\n       glscene --adapters\n",
               SceneNames().c_str());
  return 2;
}

// Top-down premultiplied BGRA into a straight RGBA PNG.
bool WritePng(const RenderFrame& frame, const std::string& path) {
  wxImage image(static_cast<int>(frame.width), static_cast<int>(frame.height), false);
  image.SetAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(frame.pixels) +
                                                             std::size_t{y} * frame.stride);
    for (std::uint32_t x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel = row[x];
      const std::uint32_t a = pixel >> 24;
      const std::size_t at = std::size_t{y} * frame.width + x;
      for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t value = (pixel >> (16 - 8 * channel)) & 0xFF;
        rgb[at * 3 + channel] = static_cast<unsigned char>(a ? std::min<std::uint32_t>(255, value * 255 / a) : 0);
      }
      alpha[at] = static_cast<unsigned char>(a);
    }
  }
  return image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer initializer;
  if (!initializer.IsOk()) return 1;
  Helvar::DynamicLibraryManager::Initial();
  std::string scene, out;
  bool adapters = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--adapters") == 0) {
      adapters = true;
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      scene = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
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
  const SceneBuilder* build = FindScene(scene);
  if (!build || out.empty()) return Usage();
  if (!RenderEngine::Create(nullptr, 1280, 720, RenderEngine::OPENGL, 0)) return 1;
  auto* engine = static_cast<RenderEngineGL*>(RenderEngine::GetInstance());
  int status = 1;
  SceneObjects objects;
  if ((*build)(*engine, objects)) {
    const RenderFrame* frame = engine->GetDC(true);
    wxImage::AddHandler(new wxPNGHandler);
    if (frame && WritePng(*frame, out)) status = 0;
    engine->ReleaseDC(frame);
  } else {
    std::fprintf(stderr, "glscene: the engine refused scene %s\n", scene.c_str());
  }
  objects.clear();
  RenderEngine::Cleanup();
  return status;
}
