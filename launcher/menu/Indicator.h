#pragma once
// The slim bar beside the launcher menu that marks the item the menu asks
// for: it fades in, slides to the item and stretches to the item's height,
// and fades out when discarded.
#include "helvar/ui/Bitmap.h"
#include "launcher/menu/Companion.h"

namespace zaq {

class Indicator final : public Companion {
 public:
  static constexpr int kOrderZ = 1101;

  // A hidden window ("Indicator") under `parent` sized to the current
  // theme's picture.
  explicit Indicator(Helvar::UI::Window* parent);
  ~Indicator() override;

  // Marks `rect` (the item, in the parent's coordinates). False without a
  // window or animator.
  bool Request(const Helvar::UI::Rect& rect);
  // Fades out and shrinks back; false only without a window.
  bool Discard();

  HLVRESULT HandleEvent(Helvar::Event& event) override;
  void OnAnimatorStop(bool stopped) override;

  int GetHeight() const { return height_; }

 private:
  void Stretch(int to);
  void SetHeight(int height);
  int PictureHeight() const;

  Helvar::UI::Bitmap image_;
  int height_;
  bool discarded_ = false;
};

}  // namespace zaq
