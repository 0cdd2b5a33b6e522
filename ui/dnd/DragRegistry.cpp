#include <cstring>
#include <random>

#include "helvar/ui/DragDrop.h"

namespace Helvar {
namespace UI {

namespace {

struct Drag {
  IDataObject* source = nullptr;
  std::uint32_t allowed = 0;
  DragNonce nonce{};
  bool answered = false;
  std::uint32_t answer = 0;
};

Drag g_drag;

}  // namespace

const DragNonce& DragRegistry::Begin(IDataObject* source, std::uint32_t allowed) {
  End();
  // Another program may offer our format too; only this drag's own nonce,
  // unguessable, says that the dragged item is one of ours.
  std::random_device random;
  for (std::size_t i = 0; i < g_drag.nonce.size(); i += 4) {
    const std::uint32_t word = random();
    std::memcpy(g_drag.nonce.data() + i, &word, 4);
  }
  if (source) source->AddRef();
  g_drag.source = source;
  g_drag.allowed = allowed;
  return g_drag.nonce;
}

void DragRegistry::End() {
  if (g_drag.source) g_drag.source->Release();
  g_drag = Drag();
}

IDataObject* DragRegistry::Find(const void* payload, std::size_t size) {
  if (!g_drag.source || !payload || size != g_drag.nonce.size()) return nullptr;
  return std::memcmp(payload, g_drag.nonce.data(), size) == 0 ? g_drag.source : nullptr;
}

IDataObject* DragRegistry::Current(std::uint32_t* allowed) {
  if (allowed) *allowed = g_drag.allowed;
  return g_drag.source;
}

void DragRegistry::Answer(std::uint32_t effect) {
  if (!g_drag.source) return;
  g_drag.answered = true;
  g_drag.answer = effect;
}

bool DragRegistry::Answered(std::uint32_t* effect) {
  if (effect) *effect = g_drag.answer;
  return g_drag.source && g_drag.answered;
}

}  // namespace UI
}  // namespace Helvar
