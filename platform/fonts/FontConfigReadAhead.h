#pragma once
// fontconfig's first read (its configuration files and the cache of every
// font folder) costs a program some milliseconds at its first font question.
// Started before the toolkit, the read runs beside the toolkit's own start on
// a thread of its own. The configuration it loads becomes the process's
// current one, which the font engine and the toolkit's text layout (Pango)
// then share: neither reads again.
#include <thread>

namespace hlv::platform {

class FontConfigReadAhead {
 public:
  // Starts the read. Without a thread the first font question reads, as it
  // would without this object.
  FontConfigReadAhead();
  // Waits for the read: the thread never outlives its owner.
  ~FontConfigReadAhead();
  FontConfigReadAhead(const FontConfigReadAhead&) = delete;
  FontConfigReadAhead& operator=(const FontConfigReadAhead&) = delete;

  // Returns once the read has ended. Called before the first font question:
  // one asked during the read would load a second configuration beside it.
  // Owner's thread only.
  void Wait();

 private:
  std::thread reader_;
};

}  // namespace hlv::platform
