#pragma once
// GIF files decoded by our own reader: every frame as palette indices with
// its place on the logical screen, its colours, delay, disposal and
// transparent index, for the caller to compose. Broken data is refused with
// a reason, never read past: no frame of a refused file is handed out.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace hlv::platform {

// What happens to a frame's rectangle before the next frame is painted.
enum class GifDisposal : std::uint8_t {
  kKeep,          // none said, or "leave in place" (and the undefined values)
  kToBackground,  // cleared to transparent
  kToPrevious,    // the canvas from before the frame comes back
};

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // width x height palette indices, top row first, interlacing undone.
  std::vector<std::uint8_t> indices;
  // RGB triples, the frame's own table or the file's; shared between the
  // frames that use the file's. Null when the file has neither.
  std::shared_ptr<const std::vector<std::uint8_t>> palette;
  int transparentIndex = -1;
  GifDisposal disposal = GifDisposal::kKeep;
  // In milliseconds; 0 when the frame declares none.
  std::int32_t delay = 0;

  unsigned ColourCount() const { return palette ? static_cast<unsigned>(palette->size() / 3) : 0; }
};

struct GifPicture {
  // The logical screen, which every frame fits.
  int width = 0;
  int height = 0;
  std::vector<GifFrame> frames;
};

enum class GifResult {
  kDecoded,
  kUnreadable,   // missing, unreadable or no regular file
  kNotGif,       // no GIF signature
  kCutShort,     // the file ends inside a block or a frame's data
  kBadCodeSize,  // an LZW code size GIF does not allow (0, or past 8)
  kBadCode,      // an LZW code past the table built so far, or one that cannot start
  kBadFrame,     // a frame of no pixels or larger than the logical screen, or too few pixels in its data
  kBadBlock,     // a byte that starts no block
  kNoFrames,     // a whole file without a single frame
  kTooLarge,     // frames of more pixels in all than the caller allows
};

// The reason as a log line may give it ("the file ends inside its data").
const char* Describe(GifResult result);

// Any thread. Decodes `path` (UTF-8) into `picture` (emptied first; left
// empty unless the result is kDecoded), at most `frameLimit` frames: a
// caller that shows one still frame needs none behind it. A GIF87a file
// gives its first frame only, as that version has no animation. Frames of
// more than `pixelLimit` pixels in all are kTooLarge before their pixels
// are allocated; callers warn about such files from the sizes they declare
// first (ReadDeclaredFrames), this is the decoder's own bound.
GifResult DecodeGif(const std::string& path, GifPicture& picture, std::int64_t pixelLimit,
                    std::size_t frameLimit = std::numeric_limits<std::size_t>::max());

}  // namespace hlv::platform
