#pragma once
// Reading what the screen shows.
#include <cstdint>
#include <memory>

namespace hlv::platform {

// Reads pictures of the screen into memory it keeps from one read to the
// next: shared with the X server where it can be, so that a read of the
// size before neither allocates nor touches a fresh page on either side
// (a full screen is read while the launcher waits to map). UI thread only.
class ScreenReader {
 public:
  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  // Reads the rectangle (root coordinates); parts outside the screen read
  // black. False (and no picture) when the display cannot be read.
  bool Read(int x, int y, int width, int height);
  // Row `y` (from the top) of the last read: `width` pixels 0x??RRGGBB,
  // the top byte undefined. Valid until the next Read; null without a
  // picture.
  const std::uint32_t* Row(int y) const;

 private:
  struct Memory;
  std::unique_ptr<Memory> memory_;
};

}  // namespace hlv::platform
