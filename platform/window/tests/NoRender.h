#pragma once
// Tests of what the program does on an X server without the RENDER
// extension, on the test's own display.

namespace hlv::platform::testing {

// While one lives, the process finds no RENDER extension on any display.
class NoRender {
 public:
  NoRender();
  ~NoRender();
  NoRender(const NoRender&) = delete;
  NoRender& operator=(const NoRender&) = delete;
};

}  // namespace hlv::platform::testing
