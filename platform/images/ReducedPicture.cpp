#include "platform/images/ReducedPicture.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
};

// The largest scaled transform (1/8, 1/4 or 1/2) that keeps both sides.
ReducedResult ReadJpeg(std::FILE* file, int minWidth, int minHeight, JpegState& state, ReducedPicture& picture) {
  jpeg_decompress_struct& info = state.info;
  info.err = jpeg_std_error(&state.failure.manager);
  state.failure.manager.error_exit = OnJpegError;
  state.failure.manager.emit_message = OnJpegMessage;
  if (setjmp(state.failure.jump)) {
    jpeg_destroy_decompress(&info);
    return ReducedResult::kBroken;
  }
  jpeg_create_decompress(&info);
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
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return ReducedResult::kBroken;
  }
  const std::size_t stride = std::size_t{info.output_width} * 3;
  picture.rgb.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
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

// Each row as RGBA into the box average of its divisor: libpng hands an
// interlaced picture's pixels pass by pass at their final places, which
// are added as they come.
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
  state.row.assign(std::size_t{width} * 4, 0);
  state.boxes.assign(std::size_t{boxesWide} * boxesHigh, Box{});
  for (int pass = 0; pass < passes; ++pass) {
    const Pass& shape = passes == 1 ? kWhole : kAdam7[pass];
    for (std::uint32_t y = 0; y < height; ++y) {
      png_read_row(png, state.row.data(), nullptr);
      if (y < shape.row || (y - shape.row) % shape.rowStep != 0) continue;
      Box* boxes = state.boxes.data() + std::size_t{y / divisor} * boxesWide;
      for (std::uint32_t x = shape.column; x < width; x += shape.columnStep) {
        const unsigned char* pixel = state.row.data() + std::size_t{x} * 4;
        Box& box = boxes[x / divisor];
        box.red += std::uint64_t{pixel[0]} * pixel[3];
        box.green += std::uint64_t{pixel[1]} * pixel[3];
        box.blue += std::uint64_t{pixel[2]} * pixel[3];
        box.alpha += pixel[3];
        ++box.count;
      }
    }
  }
  picture.width = static_cast<int>(boxesWide);
  picture.height = static_cast<int>(boxesHigh);
  picture.rgb.resize(state.boxes.size() * 3);
  picture.alpha.resize(state.boxes.size());
  for (std::size_t i = 0; i < state.boxes.size(); ++i) {
    const Box& box = state.boxes[i];
    const auto average = [](std::uint64_t sum, std::uint64_t count) {
      return count == 0 ? 0 : static_cast<unsigned char>((sum + count / 2) / count);
    };
    picture.rgb[i * 3] = average(box.red, box.alpha);
    picture.rgb[i * 3 + 1] = average(box.green, box.alpha);
    picture.rgb[i * 3 + 2] = average(box.blue, box.alpha);
    picture.alpha[i] = average(box.alpha, box.count);
  }
  return ReducedResult::kDecoded;
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

ReducedResult DecodeReduced(const std::string& path, int minWidth, int minHeight, ReducedPicture& picture) {
  if (minWidth < 1 || minHeight < 1) return ReducedResult::kNotReduced;
  File file(OpenRegularStream(path), std::fclose);
  if (!file) return ReducedResult::kNotReduced;
  unsigned char magic[8] = {};
  const std::size_t size = std::fread(magic, 1, sizeof magic, file.get());
  std::rewind(file.get());
  ReducedPicture reduced;
  ReducedResult result = ReducedResult::kNotReduced;
  if (size >= 2 && magic[0] == 0xff && magic[1] == 0xd8) {
    JpegState state;
    result = ReadJpeg(file.get(), minWidth, minHeight, state, reduced);
  } else if (size == sizeof magic && std::memcmp(magic, kPngSignature, sizeof magic) == 0) {
    PngState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (state.png) state.info = png_create_info_struct(state.png);
    result = state.info ? ReadPng(file.get(), minWidth, minHeight, state, reduced) : ReducedResult::kBroken;
    png_destroy_read_struct(state.png ? &state.png : nullptr, state.info ? &state.info : nullptr, nullptr);
  }
  if (result == ReducedResult::kDecoded) picture = std::move(reduced);
  return result;
}

}  // namespace hlv::platform
