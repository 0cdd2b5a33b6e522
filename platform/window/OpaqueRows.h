#pragma once
#include <cstdint>

namespace hlv::platform {

// A picture made anew for each push, written row by row straight into the
// memory the window sends from, so that nothing copies it once more.
class OpaqueRows {
 public:
  // Fills `out` with row `y` (counted from the top) of the picture: as many
  // pixels as the picture is wide, every one opaque.
  virtual void Write(int y, std::uint32_t* out) const = 0;

 protected:
  ~OpaqueRows() = default;
};

}  // namespace hlv::platform
