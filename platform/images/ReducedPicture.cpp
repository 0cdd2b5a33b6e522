#include "platform/images/ReducedPicture.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/files/RegularFile.h"

namespace hlv::platform {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The divisor's result for one side, as the decoders round it: up.
std::uint32_t DividedUp(std::uint32_t side, std::uint32_t divisor) { return (side + divisor - 1) / divisor; }

// libjpeg ends a failed decode by a jump back to the decoding call, since
// it cannot return through its own frames; its warnings about damaged data
// are not ours to print.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr, int) {}

// What a jump must find where it left it: kept out of the frame that jumps.
struct JpegState {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  std::vector<unsigned char> row;
};

// Inverted CMYK as Adobe's programs store it (and as the toolkit's reader
// takes every CMYK picture): 255 is no ink.
void InvertedCmykToRgb(const unsigned char* cmyk, unsigned char* rgb) {
  const int black = 255 - cmyk[3];
  for (int channel = 0; channel < 3; ++channel) {
    const int ink = black + cmyk[3] * (255 - cmyk[channel]) / 255;
    rgb[channel] = static_cast<unsigned char>(ink > 255 ? 0 : 255 - ink);
  }
}

// The largest scaled transform (1/8, 1/4 or 1/2) that keeps both sides.
// CMYK pictures come as CMYK, which libjpeg cannot turn into RGB. Whatever
// libjpeg would allocate beyond `memoryLimit` (a progressive picture's
// coefficients, kept at full size) fails the decode before it is taken.
ReducedResult ReadJpeg(std::FILE* file, int minWidth, int minHeight, std::int64_t memoryLimit, JpegState& state,
                       ReducedPicture& picture) {
  jpeg_decompress_struct& info = state.info;
  info.err = jpeg_std_error(&state.failure.manager);
  state.failure.manager.error_exit = OnJpegError;
  state.failure.manager.emit_message = OnJpegMessage;
  if (setjmp(state.failure.jump)) {
    const int code = state.failure.manager.msg_code;
    jpeg_destroy_decompress(&info);
    return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE ? ReducedResult::kTooCostly
                                                                       : ReducedResult::kBroken;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = static_cast<long>(memoryLimit);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  unsigned divisor = 8;
  while (divisor >= 2 && (DividedUp(info.image_width, divisor) < static_cast<std::uint32_t>(minWidth) ||
                          DividedUp(info.image_height, divisor) < static_cast<std::uint32_t>(minHeight)))
    divisor /= 2;
  if (divisor < 2) {
    jpeg_destroy_decompress(&info);
    return ReducedResult::kNotReduced;
  }
  info.scale_num = 1;
  info.scale_denom = divisor;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != (cmyk ? 4 : 3)) {
    jpeg_destroy_decompress(&info);
    return ReducedResult::kBroken;
  }
  const std::size_t stride = std::size_t{info.output_width} * 3;
  picture.rgb.resize(stride * info.output_height);
  state.row.resize(std::size_t{info.output_width} * 4);
  while (info.output_scanline < info.output_height) {
    unsigned char* rgb = picture.rgb.data() + stride * info.output_scanline;
    JSAMPROW row = cmyk ? state.row.data() : rgb;
    jpeg_read_scanlines(&info, &row, 1);
    for (std::size_t x = 0; cmyk && x < info.output_width; ++x) InvertedCmykToRgb(row + x * 4, rgb + x * 3);
  }
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  picture.alpha.assign(picture.rgb.size() / 3, 255);
  return ReducedResult::kDecoded;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// The sums of one box of source pixels: colour weighted by alpha, so that
// see-through pixels lend the average no colour.
struct Box {
  std::uint64_t red = 0, green = 0, blue = 0, alpha = 0, count = 0;
};

// Adam7's passes: the first row and column of each and their steps. A
// picture stored without interlacing is one pass of every pixel.
struct Pass {
  std::uint32_t row, rowStep, column, columnStep;
};
constexpr Pass kAdam7[7] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                            {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
constexpr Pass kWhole = {0, 1, 0, 1};

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<unsigned char> row;
  std::vector<Box> boxes;
};

// The averages of `boxes` into `picture` from its pixel `first` on.
void StoreAverages(const std::vector<Box>& boxes, std::size_t first, ReducedPicture& picture) {
  const auto average = [](std::uint64_t sum, std::uint64_t count) {
    return count == 0 ? 0 : static_cast<unsigned char>((sum + count / 2) / count);
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& box = boxes[i];
    picture.rgb[(first + i) * 3] = average(box.red, box.alpha);
    picture.rgb[(first + i) * 3 + 1] = average(box.green, box.alpha);
    picture.rgb[(first + i) * 3 + 2] = average(box.blue, box.alpha);
    picture.alpha[first + i] = average(box.alpha, box.count);
  }
}

// Each row as RGBA into the box average of its divisor: libpng hands an
// interlaced picture's pixels pass by pass at their final places, which
// are added as they come. Only an interlaced picture keeps every box.
ReducedResult ReadPng(std::FILE* file, int minWidth, int minHeight, PngState& state, ReducedPicture& picture) {
  png_structp png = state.png;
  png_infop info = state.info;
  if (setjmp(png_jmpbuf(png))) return ReducedResult::kBroken;
  png_init_io(png, file);
  png_read_info(png, info);
  const std::uint32_t width = png_get_image_width(png, info);
  const std::uint32_t height = png_get_image_height(png, info);
  const std::uint32_t divisor = std::min(width / static_cast<std::uint32_t>(minWidth),
                                         height / static_cast<std::uint32_t>(minHeight));
  if (divisor < 2) return ReducedResult::kNotReduced;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) return ReducedResult::kBroken;
  const std::uint32_t boxesWide = DividedUp(width, divisor);
  const std::uint32_t boxesHigh = DividedUp(height, divisor);
  picture.width = static_cast<int>(boxesWide);
  picture.height = static_cast<int>(boxesHigh);
  picture.rgb.resize(std::size_t{boxesWide} * boxesHigh * 3);
  picture.alpha.resize(std::size_t{boxesWide} * boxesHigh);
  // Rows stored in order fill one row of boxes at a time; an interlaced
  // picture's passes come back to every row of boxes.
  const bool interlaced = passes > 1;
  state.row.assign(std::size_t{width} * 4, 0);
  state.boxes.assign(std::size_t{boxesWide} * (interlaced ? boxesHigh : 1), Box{});
  for (int pass = 0; pass < passes; ++pass) {
    const Pass& shape = interlaced ? kAdam7[pass] : kWhole;
    for (std::uint32_t y = 0; y < height; ++y) {
      png_read_row(png, state.row.data(), nullptr);
      if (y < shape.row || (y - shape.row) % shape.rowStep != 0) continue;
      Box* boxes = state.boxes.data() + (interlaced ? std::size_t{y / divisor} * boxesWide : 0);
      for (std::uint32_t x = shape.column; x < width; x += shape.columnStep) {
        const unsigned char* pixel = state.row.data() + std::size_t{x} * 4;
        Box& box = boxes[x / divisor];
        box.red += std::uint64_t{pixel[0]} * pixel[3];
        box.green += std::uint64_t{pixel[1]} * pixel[3];
        box.blue += std::uint64_t{pixel[2]} * pixel[3];
        box.alpha += pixel[3];
        ++box.count;
      }
      if (!interlaced && (y % divisor == divisor - 1 || y == height - 1)) {
        StoreAverages(state.boxes, std::size_t{y / divisor} * boxesWide, picture);
        std::fill(state.boxes.begin(), state.boxes.end(), Box{});
      }
    }
  }
  if (interlaced) StoreAverages(state.boxes, 0, picture);
  return ReducedResult::kDecoded;
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Where in an icon or cursor file the picture lies that the toolkit's icon
// reader takes: entry `index`, or for a negative one the last of the
// widest with the most colours, compared by the directory's own bytes as
// that reader compares them. 0 when there is no such entry.
std::uint32_t IconPictureOffset(std::FILE* file, int index) {
  unsigned char head[6] = {};
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head) return 0;
  const unsigned count = head[4] | head[5] << 8;
  unsigned widest = 0, colours = 0;
  std::uint32_t chosen = 0;
  for (unsigned i = 0; i < count; ++i) {
    unsigned char entry[16] = {};
    if (std::fread(entry, 1, sizeof entry, file) != sizeof entry) return 0;
    const unsigned entryColours = entry[2] ? entry[2] : 255;
    const bool best = index < 0 && entry[0] >= widest && entryColours >= colours;
    if (best) {
      widest = entry[0];
      colours = entryColours;
    }
    if (best || static_cast<int>(i) == index) chosen = Le32(entry + 12);
  }
  return chosen;
}

// The PNG at `offset` in `file`, reduced.
ReducedResult ReadPngAt(std::FILE* file, long offset, int minWidth, int minHeight, ReducedPicture& picture) {
  if (std::fseek(file, offset, SEEK_SET) != 0) return ReducedResult::kNotReduced;
  PngState state;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  const ReducedResult result = state.info ? ReadPng(file, minWidth, minHeight, state, picture) : ReducedResult::kBroken;
  png_destroy_read_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr, nullptr);
  return result;
}

bool IsPngAt(std::FILE* file, long offset) {
  unsigned char magic[8] = {};
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
         std::memcmp(magic, kPngSignature, sizeof magic) == 0;
}

}  // namespace

ReducedResult DecodeReduced(const std::string& path, int index, int minWidth, int minHeight, std::int64_t memoryLimit,
                            ReducedPicture& picture) {
  if (minWidth < 1 || minHeight < 1) return ReducedResult::kNotReduced;
  File file(OpenRegularStream(path), std::fclose);
  if (!file) return ReducedResult::kNotReduced;
  unsigned char magic[4] = {};
  const std::size_t size = std::fread(magic, 1, sizeof magic, file.get());
  std::rewind(file.get());
  ReducedPicture reduced;
  ReducedResult result = ReducedResult::kNotReduced;
  const bool icon = size == sizeof magic && magic[0] == 0 && magic[1] == 0 && (magic[2] == 1 || magic[2] == 2) &&
                    magic[3] == 0;
  if (size >= 2 && magic[0] == 0xff && magic[1] == 0xd8) {
    JpegState state;
    result = ReadJpeg(file.get(), minWidth, minHeight, memoryLimit, state, reduced);
  } else if (IsPngAt(file.get(), 0)) {
    result = ReadPngAt(file.get(), 0, minWidth, minHeight, reduced);
  } else if (icon) {
    // A PNG inside an icon is decoded as any PNG; a bitmap inside one is
    // decoded whole by the toolkit's reader.
    const std::uint32_t offset = IconPictureOffset(file.get(), index);
    if (offset != 0 && offset <= static_cast<std::uint32_t>(std::numeric_limits<long>::max()) &&
        IsPngAt(file.get(), static_cast<long>(offset)))
      result = ReadPngAt(file.get(), static_cast<long>(offset), minWidth, minHeight, reduced);
  }
  if (result == ReducedResult::kDecoded) picture = std::move(reduced);
  return result;
}

}  // namespace hlv::platform
