// The process's one engine: made, kept or replaced by type and adapter.
#include <new>

#include "shell/engine/EngineLog.h"
#include "shell/engine/RenderEngineGL.h"

namespace Helvar {
namespace UI {

bool RenderEngine::Create(wxWindow* window, std::uint32_t width, std::uint32_t height, std::uint32_t type,
                          std::uint32_t adapter) {
  EngineLog(LOG::INFORMATION, L"Initializing render engine...");
  if (instance_) {
    // The size is not compared: a call with the same type and adapter but another width or height
    // keeps the engine as it is.
    if (instance_->type_ == type && instance_->adapter_ == adapter) {
      EngineLog(LOG::WARNING, L"Render engine already initialized.");
      return true;
    }
    EngineLog(LOG::INFORMATION, L"Cleaning up render engine...");
    // The old engine goes before the new one is tried, so a failure further down leaves the
    // process with no engine.
    delete instance_;
    instance_ = nullptr;
  }
  if (type == OPENGL) {
    auto* engine = new (std::nothrow) RenderEngineGL(window);
    if (engine && engine->Init(width, height, adapter)) {
      RenderEngine* created = engine;
      created->pickingSphere_ = engine->CreateVirtualObject();
      // Published only after Init has succeeded, so instance_ does not point to a half-made
      // engine.
      instance_ = created;
      return true;
    }
    delete engine;
  } else {
    EngineLog(LOG::WARNING, L"Invalid render engine type.");
  }
  EngineLog(LOG::ERROR, L"Failed to initialize render engine.");
  return false;
}

// Succeeds without an engine too, since deleting a null pointer does nothing.
bool RenderEngine::Cleanup() {
  EngineLog(LOG::INFORMATION, L"Cleaning up render engine...");
  delete instance_;
  instance_ = nullptr;
  return true;
}

std::uint32_t RenderEngine::EnumAdapters(std::uint32_t type, wxArrayString& names) {
  return type == OPENGL ? RenderEngineGL::EnumAdapters(names) : 0;
}

}  // namespace UI
}  // namespace Helvar
