/*
 * Keeps one process-wide, sorted list of levels, which grows through direct lookups or, once
 * tracking is on, through the observer called for window levels. The check consults that list
 * first and asks the platform about stacking only when a level of 1 or more is registered.
 * Restacking goes by the shown windows alone and does not read the list.
 */
#include "shell/zorder/ZOrderAnchor.h"

#include <climits>
#include <memory>

#include "platform/window/Stacking.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {

namespace {

// Ascending by level.
std::vector<std::unique_ptr<ZOrderAnchor>>& Anchors() {
  static std::vector<std::unique_ptr<ZOrderAnchor>> anchors;
  return anchors;
}

void RegisterLevel(int level) { ZOrderAnchor::Find(level); }

}  // namespace

ZOrderAnchor* ZOrderAnchor::Find(std::int32_t level) {
  auto& anchors = Anchors();
  if (anchors.empty()) {
    anchors.emplace_back(new ZOrderAnchor(INT_MIN));
    anchors.emplace_back(new ZOrderAnchor(-1));
  }
  auto at = anchors.begin();
  while (at != anchors.end() && (*at)->level_ < level) ++at;
  if (at != anchors.end() && (*at)->level_ == level) return at->get();
  // The scan stopped at the first larger level or at the end, so inserting there keeps the order:
  // 500 goes between -1 and 1000. Anchors are held by pointer, so those handed out earlier survive
  // the vector's growth.
  return anchors.emplace(at, new ZOrderAnchor(level))->get();
}

bool ZOrderAnchor::Check() {
  const auto& anchors = Anchors();
  if (anchors.empty() || anchors.back()->level_ < 1) return false;
  std::vector<const wxWindow*> ours;
  for (WindowImpl* window : WindowImpl::ShownAbove()) ours.push_back(window);
  return hlv::platform::ForeignWindowAbove(ours);
}

void ZOrderAnchor::Restack() {
  for (WindowImpl* window : WindowImpl::ShownAbove()) hlv::platform::RaiseToTop(*window);
  hlv::platform::RaiseOwnedDialogs();
  FlushDisplay();
}

void ZOrderAnchor::DestroyAll() {
  WindowImpl::SetLevelObserver(nullptr);
  Anchors().clear();
}

void ZOrderAnchor::TrackWindowLevels() { WindowImpl::SetLevelObserver(&RegisterLevel); }

std::vector<std::int32_t> ZOrderAnchor::Levels() {
  std::vector<std::int32_t> levels;
  for (const auto& anchor : Anchors()) levels.push_back(anchor->level_);
  return levels;
}

}  // namespace UI
}  // namespace Helvar
