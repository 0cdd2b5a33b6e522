/*
 * Reads a GIF file front to back into a picture of palette-index frames. The decoder takes the
 * header and the shared colour table, then loops over blocks: an extension may set the control
 * values for the next frame, and an image block becomes a frame through sub-block joining, LZW
 * decoding and row reordering. Stream position, pending control values and the remaining pixel
 * budget carry over from block to block, so each block must be consumed completely before the next
 * is read. Any error drops the frames already decoded.
 */
#include "platform/images/GifPicture.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/files/RegularFile.h"
#include "platform/images/GifLzw.h"

namespace hlv::platform {

namespace {

// A file read front to back through a buffer of its own.
class ByteStream {
 public:
  explicit ByteStream(const std::string& path) : file_(OpenRegularStream(path)) {}
  ~ByteStream() {
    if (file_) std::fclose(file_);
  }
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  // Check this before reading: Byte hands the handle to fread without testing it for null.
  bool IsOpen() const { return file_ != nullptr; }
  // False at the end of the file.
  bool Byte(std::uint8_t& value) {
    // Both positions start at 0, so the first call fills the buffer. A read error gives no bytes
    // and so looks like the end of the file.
    if (at_ == size_) {
      size_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      at_ = 0;
      if (size_ == 0) return false;
    }
    value = buffer_[at_++];
    return true;
  }
  bool Bytes(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!Byte(bytes[i])) return false;
    return true;
  }

 private:
  std::FILE* file_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
  std::size_t at_ = 0;
  std::size_t size_ = 0;
};

unsigned Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// A colour table of 2 << (flags & 7) entries, when `flags` announces one.
bool ReadPalette(ByteStream& in, std::uint8_t flags, std::shared_ptr<const std::vector<std::uint8_t>>& palette) {
  // Without the flag `palette` stays as it was, which lets a frame keep the shared table. With
  // flags 0x87 the size is 2 << 7 = 256 entries, 768 bytes.
  if (!(flags & 0x80)) return true;
  auto table = std::make_shared<std::vector<std::uint8_t>>(3u * (2u << (flags & 7)));
  if (!in.Bytes(table->data(), table->size())) return false;
  palette = std::move(table);
  return true;
}

// The sub-blocks up to their terminator, appended to `data` when given.
bool ReadSubBlocks(ByteStream& in, std::vector<std::uint8_t>* data) {
  // The length is one byte, so 255 bytes hold the largest sub-block.
  std::array<std::uint8_t, 255> block{};
  for (;;) {
    std::uint8_t length = 0;
    if (!in.Byte(length)) return false;
    if (length == 0) return true;
    if (!in.Bytes(block.data(), length)) return false;
    if (data) data->insert(data->end(), block.begin(), block.begin() + length);
  }
}

// What a graphic control extension says about the frame that follows it.
struct Control {
  int transparentIndex = -1;
  GifDisposal disposal = GifDisposal::kKeep;
  std::int32_t delay = 0;
};

Control ReadControl(const std::vector<std::uint8_t>& body) {
  Control control;
  // A body too short for its fields leaves the defaults: no transparency, keep, no delay.
  if (body.size() < 4) return control;
  // Bits 2 to 4 hold the disposal. For a first byte of 0x09 that is 2, to background, and the set
  // lowest bit makes body[3] the transparent index. Values other than 2 and 3 stay at keep.
  const unsigned disposal = (body[0] >> 2) & 7;
  if (disposal == 2) control.disposal = GifDisposal::kToBackground;
  if (disposal == 3) control.disposal = GifDisposal::kToPrevious;
  // GIF counts delays in hundredths of a second, so this gives milliseconds, at most 655350.
  control.delay = static_cast<std::int32_t>(10 * Le16(&body[1]));
  if (body[0] & 1) control.transparentIndex = body[3];
  return control;
}

// Rows stored in the four passes of an interlaced frame, put in order.
std::vector<std::uint8_t> Deinterlaced(const std::vector<std::uint8_t>& stored, int width, int height) {
  // Needs exactly width * height indices in `stored`. With a height of 10, the stored rows go to
  // 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  std::vector<std::uint8_t> rows(stored.size());
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  std::size_t from = 0;
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) {
      std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(from), width,
                  rows.begin() + static_cast<std::ptrdiff_t>(y) * width);
      from += static_cast<std::size_t>(width);
    }
  }
  return rows;
}

class Decoder {
 public:
  Decoder(ByteStream& in, GifPicture& picture, std::int64_t pixelLimit)
      : in_(in), picture_(picture), pixelsLeft_(pixelLimit) {}

  GifResult Run(std::size_t frameLimit) {
    std::array<std::uint8_t, 13> header{};
    // The signature is read apart from the rest, so a file under six bytes counts as no GIF, while
    // one that ends later in the header counts as cut short.
    if (!in_.Bytes(header.data(), 6)) return GifResult::kNotGif;
    const std::string signature(header.begin(), header.begin() + 6);
    if (signature != "GIF87a" && signature != "GIF89a") return GifResult::kNotGif;
    // Frames after the first are an animation, which the older version does not have.
    if (signature == "GIF87a") frameLimit = 1;
    if (!in_.Bytes(header.data() + 6, 7)) return GifResult::kCutShort;
    picture_.width = static_cast<int>(Le16(&header[6]));
    picture_.height = static_cast<int>(Le16(&header[8]));
    if (picture_.width == 0 || picture_.height == 0) return GifResult::kBadFrame;
    if (!ReadPalette(in_, header[10], palette_)) return GifResult::kCutShort;

    // Lives outside the loop because the control extension comes before its frame, possibly with
    // other extensions between them.
    Control control;
    std::vector<std::uint8_t> body;
    // Once the limit is reached the rest of the file is not read, so damage there goes unnoticed.
    // A limit of 0 ends in kNoFrames.
    while (picture_.frames.size() < frameLimit) {
      std::uint8_t introducer = 0;
      // A file without its trailer still holds every frame read so far.
      if (!in_.Byte(introducer) || introducer == 0x3b) break;
      if (introducer == 0x21) {
        std::uint8_t label = 0;
        body.clear();
        if (!in_.Byte(label) || !ReadSubBlocks(in_, &body)) return GifResult::kCutShort;
        // Extensions with other labels are read to their terminator and dropped, which leaves the
        // stream at the next block.
        if (label == 0xf9) control = ReadControl(body);
      } else if (introducer == 0x2c) {
        const GifResult frame = ReadFrame(control);
        if (frame != GifResult::kDecoded) return frame;
        // Control values serve one frame; without this reset a later frame lacking its own
        // extension would inherit them.
        control = Control();
      } else if (introducer != 0) {
        // Stray terminators between blocks are common and harmless.
        return GifResult::kBadBlock;
      }
    }
    return picture_.frames.empty() ? GifResult::kNoFrames : GifResult::kDecoded;
  }

 private:
  GifResult ReadFrame(const Control& control) {
    std::array<std::uint8_t, 9> descriptor{};
    if (!in_.Bytes(descriptor.data(), descriptor.size())) return GifResult::kCutShort;
    GifFrame frame;
    frame.left = static_cast<int>(Le16(&descriptor[0]));
    frame.top = static_cast<int>(Le16(&descriptor[2]));
    frame.width = static_cast<int>(Le16(&descriptor[4]));
    frame.height = static_cast<int>(Le16(&descriptor[6]));
    if (frame.width == 0 || frame.height == 0 || frame.width > picture_.width || frame.height > picture_.height)
      return GifResult::kBadFrame;
    // The budget covers all frames together and is charged before the frame's data is read or its
    // indices allocated. The product is taken in 64 bits, since 65535 * 65535 does not fit in 32.
    // Using up the budget exactly is allowed.
    pixelsLeft_ -= std::int64_t{frame.width} * frame.height;
    if (pixelsLeft_ < 0) return GifResult::kTooLarge;
    // The shared table comes first and the frame's own replaces it if present. With neither, the
    // pointer stays null.
    frame.palette = palette_;
    if (!ReadPalette(in_, descriptor[8], frame.palette)) return GifResult::kCutShort;
    std::uint8_t codeSize = 0;
    std::vector<std::uint8_t> data;
    if (!in_.Byte(codeSize) || !ReadSubBlocks(in_, &data)) return GifResult::kCutShort;
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // Success means exactly `pixels` indices, which the reordering below relies on.
    const GifResult decoded = DecodeLzw(codeSize, data, pixels, frame.indices);
    if (decoded != GifResult::kDecoded) return decoded;
    if (descriptor[8] & 0x40) frame.indices = Deinterlaced(frame.indices, frame.width, frame.height);
    frame.transparentIndex = control.transparentIndex;
    frame.disposal = control.disposal;
    frame.delay = control.delay;
    picture_.frames.push_back(std::move(frame));
    return GifResult::kDecoded;
  }

  ByteStream& in_;
  GifPicture& picture_;
  std::shared_ptr<const std::vector<std::uint8_t>> palette_;
  std::int64_t pixelsLeft_;
};

}  // namespace

const char* Describe(GifResult result) {
  switch (result) {
    case GifResult::kDecoded:
      return "decoded";
    case GifResult::kUnreadable:
      return "the file cannot be read";
    case GifResult::kNotGif:
      return "it is no GIF";
    case GifResult::kCutShort:
      return "the file ends inside its data";
    case GifResult::kBadCodeSize:
      return "a frame's code size is out of range";
    case GifResult::kBadCode:
      return "a frame's data holds a code past its table";
    case GifResult::kBadFrame:
      return "a frame does not fit the picture or lacks pixels";
    case GifResult::kBadBlock:
      return "a block of unknown kind";
    case GifResult::kNoFrames:
      return "it holds no frame";
    case GifResult::kTooLarge:
      return "its frames hold too many pixels";
  }
  // Reached only by a value that is none of the enumerators above.
  return "unknown";
}

GifResult DecodeGif(const std::string& path, GifPicture& picture, std::int64_t pixelLimit, std::size_t frameLimit) {
  picture = GifPicture();
  ByteStream in(path);
  if (!in.IsOpen()) return GifResult::kUnreadable;
  const GifResult result = Decoder(in, picture, pixelLimit).Run(frameLimit);
  // The caller gets either a complete result or an empty picture, never the frames that came
  // before an error.
  if (result != GifResult::kDecoded) picture = GifPicture();
  return result;
}

}  // namespace hlv::platform
