#pragma once
// The registry of the framework's z levels. X11 needs no anchor windows:
// the window manager's bands (below, normal, above) hold our windows and
// the toolkit window orders each band by level. The registry remembers
// which levels are in use, so that the launcher can tell at its show
// whether a foreign window has come between ours and lay them out again.
// UI thread only.
#include <cstdint>
#include <vector>

namespace Helvar {
namespace UI {

class ZOrderAnchor {
 public:
  // The anchor of `level`, made when missing; the first one made brings
  // the two bottom anchors (INT_MIN and -1) with it. Borrowed; valid until
  // DestroyAll.
  static ZOrderAnchor* Find(std::int32_t level);
  // With a level >= 1 in use: true when a foreign window lies above the
  // lowest of our shown windows of the above band. False otherwise.
  static bool Check();
  // Raises our shown windows of the above band again, lowest level first,
  // then the dialogs opened over them.
  static void Restack();
  // Forgets every anchor and stops tracking the windows' levels.
  static void DestroyAll();
  // From now on every level a window is set to is registered.
  static void TrackWindowLevels();
  // The levels in use, ascending.
  static std::vector<std::int32_t> Levels();

  std::int32_t GetLevel() const { return level_; }

 private:
  explicit ZOrderAnchor(std::int32_t level) : level_(level) {}

  std::int32_t level_;
};

}  // namespace UI
}  // namespace Helvar
