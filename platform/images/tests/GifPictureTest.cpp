// GIF files through our reader: frames of pictures ImageMagick writes equal
// the desktop's own GIF loader's, and hostile files are refused with their
// reason (no crash; LeakSanitizer sees no loss in the sanitizer pass).
#include "platform/images/GifPicture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/images/tests/GifBytes.h"
#include "platform/process/tests/RunProgram.h"

namespace {

using hlv::platform::DecodeGif;
using hlv::platform::GifDisposal;
using hlv::platform::GifPicture;
using hlv::platform::GifResult;
using namespace hlv::testing;

// As the program's callers allow.
constexpr std::int64_t kPixelLimit = std::int64_t{1} << 26;

// Gives each test an empty folder of its own under the system's temporary directory and deletes it
// with its contents afterwards, so fixed file names such as "anim.gif" cannot collide between
// tests or parallel runs.
class GifPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hlv-gif-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so `pattern` holds the real folder
    // name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are on disk before the path is returned to a decoder.
    std::ofstream(At(name), std::ios::binary) << bytes;
    return At(name);
  }

  std::filesystem::path folder_;
};

// Every pixel a frame paints (not transparent, inside the palette and the
// screen) has its colour, opaque, in the loader's composed frame; the count
// of them, so that a comparison of nothing does not pass.
long ComparePaintedPixels(const hlv::platform::GifFrame& frame, const GifPicture& picture, GdkPixbuf* composed,
                          std::string& difference) {
  const int channels = gdk_pixbuf_get_n_channels(composed);
  // Rows of a pixbuf may be padded, so the offset of a row comes from the stride and not from
  // width times channels.
  const int stride = gdk_pixbuf_get_rowstride(composed);
  const guchar* pixels = gdk_pixbuf_read_pixels(composed);
  long compared = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int sx = frame.left + x;
      const int sy = frame.top + y;
      const unsigned index = frame.indices[static_cast<std::size_t>(y) * frame.width + x];
      // Pixels skipped here show something other than this frame's colour in the composed picture,
      // or lie outside it. The last condition also covers a frame without a palette: its
      // ColourCount() is 0, so every index is skipped and the null pointer is not dereferenced
      // below.
      if (sx >= picture.width || sy >= picture.height || static_cast<int>(index) == frame.transparentIndex ||
          index >= frame.ColourCount())
        continue;
      const guchar* pixel = pixels + sy * stride + sx * channels;
      const std::uint8_t* colour = frame.palette->data() + 3 * index;
      const int alpha = channels == 4 ? pixel[3] : 255;
      if (pixel[0] != colour[0] || pixel[1] != colour[1] || pixel[2] != colour[2] || alpha != 255) {
        // The first mismatch ends the comparison. The count returned may already be above zero
        // then, so the caller has to check `difference` as well as the count.
        difference = "pixel " + std::to_string(sx) + "," + std::to_string(sy);
        return compared;
      }
      ++compared;
    }
  }
  return compared;
}

TEST_F(GifPictureTest, FramesEqualTheDesktopLoadersFrames) {
  // One picture to generate: its file name, the arguments for `convert` without the output path,
  // and the number of frames the decoder must find in it.
  struct Made {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t frames;
  };
  const Made made[] = {
      // Offsets, every disposal, transparency, a delay of none.
      {"anim.gif",
       {"-dispose", "none", "-delay", "10", "-size", "64x48", "xc:#204080", "-dispose", "background", "-delay", "0",
        "-page", "+8+6", "(", "-size", "20x16", "xc:none", "-fill", "red", "-draw", "circle 10,8 10,2", ")",
        "-dispose", "previous", "-delay", "20", "-page", "+30+20", "(", "-size", "16x16", "xc:none", "-fill", "lime",
        "-draw", "rectangle 2,2 13,13", ")", "-loop", "0"},
       3},
      // 256 colours of noise: the table fills and is cleared again.
      {"noise.gif", {"-seed", "7", "-size", "300x200", "xc:", "+noise", "Random", "-colors", "256"}, 1},
      {"interlaced.gif",
       {"-size", "97x61", "gradient:red-blue", "-colors", "64", "-interlace", "GIF"}, 1},
      {"two-colours.gif", {"-size", "33x17", "pattern:checkerboard", "-monochrome"}, 1},
  };
  for (const Made& picture : made) {
    std::vector<std::string> command{"convert"};
    command.insert(command.end(), picture.arguments.begin(), picture.arguments.end());
    // The output path comes last, and its .gif extension makes ImageMagick write a GIF. The files
    // stay in the folder, since "anim.gif" is decoded again after the loop.
    command.push_back(At(picture.name));
    ASSERT_EQ(RunProgram(command), 0) << picture.name;

    GifPicture ours;
    ASSERT_EQ(DecodeGif(At(picture.name), ours, kPixelLimit), GifResult::kDecoded) << picture.name;
    // A wrong count has to end the test here, because the loop below steps the loader's iterator
    // once per frame of ours and would otherwise pair up unrelated frames.
    ASSERT_EQ(ours.frames.size(), picture.frames) << picture.name;
    GError* error = nullptr;
    GdkPixbufAnimation* animation = gdk_pixbuf_animation_new_from_file(At(picture.name).c_str(), &error);
    ASSERT_NE(animation, nullptr) << picture.name << ": " << (error ? error->message : "");
    EXPECT_EQ(gdk_pixbuf_animation_get_width(animation), ours.width) << picture.name;
    EXPECT_EQ(gdk_pixbuf_animation_get_height(animation), ours.height) << picture.name;
    // GTimeVal is deprecated in GLib, yet the iterator's interface takes it. The clock is made up:
    // it starts at 0 and moves only by the loader's own delays, so the test never waits for real
    // time to pass.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal time{0, 0};
    GdkPixbufAnimationIter* frames = gdk_pixbuf_animation_get_iter(animation, &time);
    for (std::size_t i = 0; i < ours.frames.size(); ++i) {
      const auto& frame = ours.frames[i];
      std::string difference;
      // The pixbuf belongs to the iterator, which may reuse it when it advances. It is therefore
      // compared before the advance below and is not unreferenced here.
      const long compared =
          ComparePaintedPixels(frame, ours, gdk_pixbuf_animation_iter_get_pixbuf(frames), difference);
      EXPECT_EQ(difference, "") << picture.name << " frame " << i;
      // An empty `difference` alone would also result if all pixels had been skipped, so at least
      // one must really have been compared.
      EXPECT_GT(compared, 0) << picture.name << " frame " << i;
      const int delay = gdk_pixbuf_animation_iter_get_delay_time(frames);
      // The loader shows delays under 20 ms for 20 ms; a still has none.
      if (ours.frames.size() > 1 && frame.delay >= 20) {
        EXPECT_EQ(frame.delay, delay) << picture.name << " frame " << i;
      }
      // Delays are in milliseconds while g_time_val_add takes microseconds: 100 ms becomes 100000.
      // Adding exactly the current frame's delay brings the iterator to the next one.
      g_time_val_add(&time, static_cast<glong>(delay) * 1000);
      gdk_pixbuf_animation_iter_advance(frames, &time);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(frames);
    g_object_unref(animation);
  }
  // What the widget composes with, as ImageMagick wrote it.
  GifPicture anim;
  ASSERT_EQ(DecodeGif(At("anim.gif"), anim, kPixelLimit), GifResult::kDecoded);
  // ImageMagick's -delay counts hundredths of a second by default, so the 10 given above is 100 ms
  // here.
  EXPECT_EQ(anim.frames[0].delay, 100);
  EXPECT_EQ(anim.frames[1].disposal, GifDisposal::kToBackground);
  EXPECT_EQ(anim.frames[1].delay, 0);
  EXPECT_EQ(anim.frames[2].disposal, GifDisposal::kToPrevious);
  EXPECT_EQ(anim.frames[2].left, 30);
  EXPECT_EQ(anim.frames[2].top, 20);
  // Which palette entry becomes the transparent one is ImageMagick's choice, so only its presence
  // is checked.
  EXPECT_GE(anim.frames[2].transparentIndex, 0);
  // A still needs only its first frame.
  ASSERT_EQ(DecodeGif(At("anim.gif"), anim, kPixelLimit, 1), GifResult::kDecoded);
  // `anim` still held three frames from the decode before, so a size of 1 shows both that the
  // limit was kept and that the old frames were dropped.
  EXPECT_EQ(anim.frames.size(), 1u);
}

TEST_F(GifPictureTest, HostileFilesAreRefusedWithTheirReason) {
  // 2 x 2 pixels at code size 2: clear, four literals, end.
  const std::string header = GifHeader(4, 4, 4);
  // 4 is the clear code and 5 the end code at this size. The four literals between them fill a 2 x
  // 2 frame with the indices 0, 1, 2, 3 in reading order.
  const std::string pixels = GifData(2, {4, 0, 1, 2, 3, 5});
  const std::string whole = header + GifDescriptor(0, 0, 2, 2) + pixels + ";";
  std::string many = header;
  // Each of these frames takes 34 bytes: 10 of descriptor and 24 of data. Cutting 40 bytes off the
  // end removes the last frame and 6 bytes of the one before, so 38 complete frames precede the
  // break and still none may be handed out.
  for (int i = 0; i < 40; ++i) many += GifFrame(0, 0, 4, 4, i % 4);
  struct Row {
    // Names both the file written and the row in a failure message.
    const char* name;
    std::string bytes;
    GifResult result;
    std::size_t frames;
  };
  // Each refused row breaks one thing in an otherwise plausible file. The header is 25 bytes, 13
  // before its table, so a cut at 16 leaves one colour of four. The unknown block is the "x" that
  // follows an empty extension. The huge frame declares 400,000,000 pixels against a limit of
  // 67,108,864.
  const Row rows[] = {
      {"whole.gif", whole, GifResult::kDecoded, 1},
      {"no trailer.gif", whole.substr(0, whole.size() - 1), GifResult::kDecoded, 1},
      {"stray terminator.gif", header + GifDescriptor(0, 0, 2, 2) + pixels + std::string(1, '\0') + ";",
       GifResult::kDecoded, 1},
      // A 4 x 4 frame at (60000, 60000) lies outside the screen: decoded, the caller clips it.
      {"outside the screen.gif", header + GifFrame(60000, 60000, 4, 4, 1) + ";", GifResult::kDecoded, 1},
      {"older version.gif", GifHeader(4, 4, 4, "GIF87a") + GifFrame(0, 0, 4, 4, 1) + GifFrame(0, 0, 4, 4, 2) + ";",
       GifResult::kDecoded, 1},
      {"no palette.gif", GifHeader(4, 4, 0) + GifFrame(0, 0, 4, 4, 1) + ";", GifResult::kDecoded, 1},
      {"cut in the data.gif", many.substr(0, many.size() - 40), GifResult::kCutShort, 0},
      {"cut in a descriptor.gif", header + GifDescriptor(0, 0, 2, 2).substr(0, 5), GifResult::kCutShort, 0},
      {"cut in the palette.gif", header.substr(0, 16), GifResult::kCutShort, 0},
      {"cut in an extension.gif", header + GifControl(10, 1, -1).substr(0, 5), GifResult::kCutShort, 0},
      {"code size 12.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(12, {4096, 1, 8193}) + ";",
       GifResult::kBadCodeSize, 0},
      {"code size 0.gif", header + GifDescriptor(0, 0, 2, 2) + std::string("\0\x01\x00\0;", 5),
       GifResult::kBadCodeSize, 0},
      // Code 7 before the table holds more than 6.
      {"code past the table.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 0, 7, 1, 5}) + ";",
       GifResult::kBadCode, 0},
      {"table code first.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 6, 5}) + ";",
       GifResult::kBadCode, 0},
      {"too few pixels.gif", header + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 0, 1, 5}) + ";",
       GifResult::kBadFrame, 0},
      {"frame wider than the screen.gif", header + GifFrame(0, 0, 5, 4, 1) + ";", GifResult::kBadFrame, 0},
      {"frame of no pixels.gif", header + GifDescriptor(0, 0, 0, 2) + pixels + ";", GifResult::kBadFrame, 0},
      {"screen of no pixels.gif", GifHeader(0, 4, 4) + GifFrame(0, 0, 1, 1, 1) + ";", GifResult::kBadFrame, 0},
      {"unknown block.gif", header + "!" + std::string(1, '\x01') + std::string(1, '\0') + "x;",
       GifResult::kBadBlock, 0},
      {"zero frames.gif", header + GifControl(10, 1, -1) + ";", GifResult::kNoFrames, 0},
      // Refused before its pixels are allocated.
      {"huge frame.gif", GifHeader(20000, 20000, 4) + GifDescriptor(0, 0, 20000, 20000) + GifData(2, {4, 5}) + ";",
       GifResult::kTooLarge, 0},
      {"signature only.gif", "GIF89a", GifResult::kCutShort, 0},
      {"png.gif", "\x89PNG\r\n\x1a\n", GifResult::kNotGif, 0},
      {"empty.gif", "", GifResult::kNotGif, 0},
  };
  for (const Row& row : rows) {
    GifPicture picture;
    EXPECT_EQ(DecodeGif(Write(row.name, row.bytes), picture, kPixelLimit), row.result) << row.name;
    // The frame count is checked for refusals too: a file that fails late must not leave its
    // earlier frames in the picture.
    EXPECT_EQ(picture.frames.size(), row.frames) << row.name;
  }
  // The bound counts the frames in all.
  GifPicture limited;
  // Two frames of 16 pixels make 32, one more than the limit, though either would fit alone.
  EXPECT_EQ(DecodeGif(Write("two frames.gif", header + GifFrame(0, 0, 4, 4, 1) + GifFrame(0, 0, 4, 4, 2) + ";"),
                      limited, 31),
            GifResult::kTooLarge);
  EXPECT_TRUE(limited.frames.empty());
  GifPicture missing;
  EXPECT_EQ(DecodeGif(At("missing.gif"), missing, kPixelLimit), GifResult::kUnreadable);

  // The pixels of the whole one, and a frame that only its control extension makes transparent.
  GifPicture picture;
  // The control block must come directly before the descriptor it applies to. Its delay of 7
  // hundredths is read as 70 ms, and its disposal 3 as kToPrevious.
  ASSERT_EQ(DecodeGif(Write("control.gif", header + GifControl(7, 3, 2) + GifDescriptor(1, 2, 2, 2) + pixels + ";"),
                      picture, kPixelLimit),
            GifResult::kDecoded);
  const auto& frame = picture.frames.at(0);
  // Index 2 stays in the pixel data although it is the transparent one: the decoder only reports
  // it, and leaving those pixels unpainted is up to the caller.
  EXPECT_EQ(frame.indices, (std::vector<std::uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(frame.transparentIndex, 2);
  EXPECT_EQ(frame.disposal, GifDisposal::kToPrevious);
  EXPECT_EQ(frame.delay, 70);
  EXPECT_EQ(frame.left, 1);
  EXPECT_EQ(frame.top, 2);
  // The frame has no table of its own, so these are the four greys of the file's table.
  EXPECT_EQ(frame.ColourCount(), 4u);
}

}  // namespace
