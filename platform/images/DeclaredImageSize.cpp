#include "platform/images/DeclaredImageSize.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/files/RegularFile.h"

namespace hlv::platform {

namespace {

// Reads at offsets of one file; a read past its end fails.
class ByteSource {
 public:
  explicit ByteSource(const std::string& path) : in_(path, std::ios::binary) {}
  bool IsOpen() const { return in_.is_open(); }

  template <std::size_t N>
  bool Read(std::uint64_t offset, std::array<unsigned char, N>& bytes) {
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(bytes.data()), N);
    return in_.gcount() == static_cast<std::streamsize>(N);
  }
  // As many of `size` bytes as there are from `offset` on.
  std::size_t ReadUpTo(std::uint64_t offset, unsigned char* bytes, std::size_t size) {
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in_.gcount());
  }
  std::uint64_t Size() {
    in_.clear();
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
  }
  bool ReadByte(std::uint64_t offset, unsigned& value) {
    std::array<unsigned char, 1> byte{};
    if (!Read(offset, byte)) return false;
    value = byte[0];
    return true;
  }

 private:
  std::ifstream in_;
};

using Frames = std::vector<DeclaredFrame>;

std::uint32_t Le16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t Be16(const unsigned char* p) { return p[0] << 8 | p[1]; }
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint32_t Be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}
// A stored signed side (a bottom-up bitmap's height is negative) as a size.
std::int64_t SignedSide(std::uint32_t stored) {
  const std::int64_t side = static_cast<std::int32_t>(stored);
  return side < 0 ? -side : side;
}

// `bytesPerPixel` bytes for each of width x height pixels, saturated
// rather than wrapped for sides of 32 bits.
std::int64_t PixelBytes(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  if (width <= 0 || height <= 0) return 0;
  if (width > kMost / bytesPerPixel / height) return kMost;
  return width * height * bytesPerPixel;
}

// A frame that every decoder of it decodes whole, `bytesPerPixel` each.
DeclaredFrame WholeFrame(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel) {
  const std::int64_t bytes = PixelBytes(width, height, bytesPerPixel);
  return {width, height, true, bytes, bytes};
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The image header chunk, which the format requires first.
bool ReadPng(ByteSource& file, std::uint64_t at, Frames& frames) {
  std::array<unsigned char, 24> head{};
  if (!file.Read(at, head) || std::memcmp(head.data(), kPngSignature, 8) != 0 ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return false;
  const std::int64_t width = Be32(head.data() + 16), height = Be32(head.data() + 20);
  // The toolkit's decoder keeps every row as libpng gives it (up to 16-bit
  // RGBA), and the image with its alpha channel.
  frames.push_back({width, height, true, PixelBytes(width, height, 12), 0});
  return true;
}

// A JPEG frame of `width` x `height` whose start-of-frame segment is at
// `at`. A progressive one keeps the coefficients of the whole picture, two
// bytes each, 64 to a block of every component at its own sampling, however
// small it is decoded; the toolkit's decoder adds the image.
DeclaredFrame JpegFrame(ByteSource& file, std::uint64_t at, std::int64_t width, std::int64_t height,
                        bool progressive) {
  DeclaredFrame frame{width, height, true, PixelBytes(width, height, 4), 0};
  if (!progressive) return frame;
  std::array<unsigned char, 8 + 3 * 255> segment{};
  const std::size_t read = file.ReadUpTo(at, segment.data(), segment.size());
  const unsigned components = read >= 8 ? segment[7] : 0;
  // Each component's sampling; one cut off counts as full resolution.
  const auto known = [read](unsigned i) { return 8 + 3 * std::size_t{i} + 3 <= read; };
  const auto across = [&](unsigned i) { return known(i) ? std::max(unsigned{segment[9 + 3 * i]} >> 4, 1u) : 0u; };
  const auto down = [&](unsigned i) { return known(i) ? std::max(unsigned{segment[9 + 3 * i]} & 15u, 1u) : 0u; };
  unsigned widest = 1, tallest = 1;
  for (unsigned i = 0; i < components; ++i) {
    widest = std::max(widest, across(i));
    tallest = std::max(tallest, down(i));
  }
  std::int64_t coefficients = 0;
  for (unsigned i = 0; i < std::max(components, 1u); ++i) {
    const unsigned wide = known(i) ? across(i) : widest, high = known(i) ? down(i) : tallest;
    const std::int64_t blocksWide = ((width * wide + widest - 1) / widest + 7) / 8;
    const std::int64_t blocksHigh = ((height * high + tallest - 1) / tallest + 7) / 8;
    coefficients += PixelBytes(blocksWide, blocksHigh, 128);
  }
  frame.leastDecodeBytes = coefficients;
  frame.wholeDecodeBytes += coefficients;
  return frame;
}

// The first start-of-frame marker; a scan before one means no picture.
bool ReadJpeg(ByteSource& file, Frames& frames) {
  std::uint64_t at = 2;
  for (;;) {
    unsigned byte = 0;
    if (!file.ReadByte(at, byte) || byte != 0xff) return false;
    unsigned marker = 0xff;
    while (marker == 0xff) {
      if (!file.ReadByte(++at, marker)) return false;
    }
    ++at;
    if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
    if (marker == 0xd9 || marker == 0xda) return false;
    std::array<unsigned char, 7> segment{};
    if (!file.Read(at, segment)) return false;
    const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (startOfFrame) {
      const bool progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
      frames.push_back(JpegFrame(file, at, Be16(segment.data() + 5), Be16(segment.data() + 3), progressive));
      return true;
    }
    const std::uint32_t length = Be16(segment.data());
    if (length < 2) return false;
    at += length;
  }
}

// Whether `height` rows of `width` pixels of `bitsPerPixel` each, every row
// padded to four bytes as bitmaps store them, fit in `available` bytes.
bool RowsFit(std::int64_t width, std::int64_t height, std::uint32_t bitsPerPixel, std::uint64_t available) {
  const std::uint64_t row = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return height == 0 || row <= available / static_cast<std::uint64_t>(height);
}

// A device-independent bitmap's header at `at`: the old core header holds
// 16-bit sides, every later one signed 32-bit sides. An uncompressed one
// must have its rows after the header; inside an icon the stored height
// counts the colour rows and the mask's, of which the colour rows alone are
// checked, and the frame is the picture's own height. Run-length and
// embedded compressions are bounded only by what their whole decode costs.
bool ReadBitmapInfo(ByteSource& file, std::uint64_t at, Frames& frames, bool inIcon) {
  std::array<unsigned char, 20> info{};
  const std::size_t read = file.ReadUpTo(at, info.data(), info.size());
  if (read < 12) return false;
  const std::uint32_t headerSize = Le32(info.data());
  const std::int64_t rowsStored = inIcon ? 2 : 1;
  DeclaredFrame frame;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  // The toolkit's decoder fills an image and its alpha channel; inside an
  // icon it reads the mask into an image of its own.
  const std::int64_t bytesPerPixel = inIcon ? 8 : 4;
  if (headerSize == 12) {
    frame = WholeFrame(Le16(info.data() + 4), Le16(info.data() + 6) / rowsStored, bytesPerPixel);
    bitsPerPixel = Le16(info.data() + 10);
  } else {
    frame = WholeFrame(SignedSide(Le32(info.data() + 4)), SignedSide(Le32(info.data() + 8)) / rowsStored,
                       bytesPerPixel);
    // A header cut before its depth leaves the decoder nothing to allocate for.
    if (read == info.size()) {
      bitsPerPixel = Le16(info.data() + 14);
      compression = Le32(info.data() + 16);
    }
  }
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (bitsPerPixel != 0 && uncompressed) {
    const std::uint64_t end = at + headerSize;
    const std::uint64_t size = file.Size();
    const std::uint64_t available = size > end ? size - end : 0;
    frame.heldByBytes = RowsFit(frame.width, frame.height, bitsPerPixel, available);
  }
  frames.push_back(frame);
  return true;
}

// Every entry of an icon or cursor directory at `at`: the size its entry
// claims and the size of the picture it holds (a PNG or a bitmap), which
// the decoder believes instead. A directory with an entry whose picture
// cannot be read is no icon (another decoder might take it for its format).
bool ReadIconDirectory(ByteSource& file, std::uint64_t at, Frames& frames) {
  std::array<unsigned char, 6> head{};
  if (!file.Read(at, head) || Le16(head.data()) != 0 || (Le16(head.data() + 2) != 1 && Le16(head.data() + 2) != 2))
    return false;
  const unsigned count = Le16(head.data() + 4);
  if (count == 0) return false;
  const std::size_t before = frames.size();
  for (unsigned i = 0; i < count; ++i) {
    std::array<unsigned char, 16> entry{};
    if (!file.Read(at + 6 + 16 * i, entry)) {
      frames.resize(before);
      return false;
    }
    const std::uint64_t picture = at + Le32(entry.data() + 12);
    frames.push_back({entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256});
    if (!ReadPng(file, picture, frames) && !ReadBitmapInfo(file, picture, frames, true)) {
      frames.resize(before);
      return false;
    }
  }
  return true;
}

// An animated cursor: a RIFF file whose "icon" chunks are icon files, found
// at any depth of its lists.
bool ReadAnimatedCursorChunks(ByteSource& file, std::uint64_t at, std::uint64_t end, Frames& frames, int depth) {
  if (depth > 4) return false;
  while (at + 8 <= end) {
    std::array<unsigned char, 8> chunk{};
    if (!file.Read(at, chunk)) return false;
    const std::uint64_t size = Le32(chunk.data() + 4);
    const std::uint64_t body = at + 8;
    if (std::memcmp(chunk.data(), "LIST", 4) == 0) {
      if (!ReadAnimatedCursorChunks(file, body + 4, std::min(body + size, end), frames, depth + 1)) return false;
    } else if (std::memcmp(chunk.data(), "icon", 4) == 0) {
      if (!ReadIconDirectory(file, body, frames)) return false;
    }
    at = body + size + (size & 1);
  }
  return true;
}

// Every image descriptor: the toolkit's decoder allocates each frame, at the
// frame's own size, before it picks the one asked for.
bool ReadGif(ByteSource& file, Frames& frames) {
  std::array<unsigned char, 13> screen{};
  if (!file.Read(0, screen)) return false;
  std::uint64_t at = 13;
  if (screen[10] & 0x80) at += 3u << ((screen[10] & 7) + 1);
  const auto skipSubBlocks = [&file, &at] {
    for (unsigned length = 1; length != 0; at += length) {
      if (!file.ReadByte(at++, length)) return false;
    }
    return true;
  };
  for (;;) {
    unsigned introducer = 0;
    if (!file.ReadByte(at++, introducer)) return !frames.empty();
    if (introducer == 0x3b) return !frames.empty();
    // Stray terminators between blocks, which our GIF reader passes over too.
    if (introducer == 0) continue;
    if (introducer == 0x21) {
      ++at;  // the extension's label
      if (!skipSubBlocks()) return !frames.empty();
    } else if (introducer == 0x2c) {
      std::array<unsigned char, 9> descriptor{};
      if (!file.Read(at, descriptor)) return !frames.empty();
      // Our reader gives each frame as a whole image with alpha.
      frames.push_back(WholeFrame(Le16(descriptor.data() + 4), Le16(descriptor.data() + 6), 4));
      at += 9;
      if (descriptor[8] & 0x80) at += 3u << ((descriptor[8] & 7) + 1);
      ++at;  // the code size
      if (!skipSubBlocks()) return true;
    } else {
      return !frames.empty();
    }
  }
}

// A TIFF file's byte order and version, classic or big.
bool IsTiff(const std::array<unsigned char, 12>& magic) {
  return (magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) && magic[3] == 0) ||
         (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && (magic[3] == 42 || magic[3] == 43));
}

// TIFF, which our reader does not know: the desktop's image loaders read
// its header and stop at the size. Only a file that begins as a TIFF does
// goes to them: their loaders of other formats allocate what a header
// claims before they tell a size (an icon entry's length, say).
bool ReadTiff(const std::string& path, Frames& frames) {
  gint width = 0;
  gint height = 0;
  GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &width, &height);
  if (!format) return false;
  // TIFF goes to a library of its own; the toolkit's own decoders of the
  // other formats (TGA, XPM, ...) crash on broken files.
  gchar* name = gdk_pixbuf_format_get_name(format);
  const bool tiff = name && std::strcmp(name, "tiff") == 0;
  g_free(name);
  if (!tiff) return false;
  // The toolkit's decoder reads the whole picture as RGBA, through a strip
  // that may hold all its rows (up to 16-bit RGBA), then copies it into an
  // image and its alpha channel.
  frames.push_back(WholeFrame(width, height, 16));
  return true;
}

}  // namespace

std::vector<DeclaredFrame> ReadDeclaredFrames(const std::string& path) {
  Frames frames;
  // A named pipe would hold the reader until a writer comes.
  if (KindOfFile(path) != FileKind::kRegular) return frames;
  ByteSource file(path);
  std::array<unsigned char, 12> magic{};
  if (!file.IsOpen()) return frames;
  const std::size_t size = file.ReadUpTo(0, magic.data(), magic.size());
  bool read = false;
  // Portable anymaps are no pictures here: the toolkit's decoder reads
  // their headers its own way and divides by a largest sample value of 0.
  if (size >= 2 && magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6')
    read = false;
  else if (size >= 4 && IsTiff(magic))
    read = ReadTiff(path, frames);
  else if (size < magic.size())
    // Too short for any of our headers.
    read = false;
  else if (std::memcmp(magic.data(), kPngSignature, 8) == 0)
    read = ReadPng(file, 0, frames);
  else if (magic[0] == 0xff && magic[1] == 0xd8)
    read = ReadJpeg(file, frames);
  else if (std::memcmp(magic.data(), "GIF87a", 6) == 0 || std::memcmp(magic.data(), "GIF89a", 6) == 0)
    read = ReadGif(file, frames);
  else if (magic[0] == 'B' && magic[1] == 'M')
    read = ReadBitmapInfo(file, 14, frames, false);
  else if (Le16(magic.data()) == 0 && (Le16(magic.data() + 2) == 1 || Le16(magic.data() + 2) == 2))
    read = ReadIconDirectory(file, 0, frames);
  else if (std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "ACON", 4) == 0)
    read = ReadAnimatedCursorChunks(file, 12, 12 + std::uint64_t{Le32(magic.data() + 4)}, frames, 0);
  if (!read) frames.clear();
  return frames;
}

}  // namespace hlv::platform
