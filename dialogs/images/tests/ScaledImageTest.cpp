// Pictures written to a fresh folder, loaded at several display factors.
#include "helvar/dialogs/ScaledImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "helvar/Log.h"
#include "helvar/Resources.h"
#include "dialogs/images/tests/JpegFiles.h"
#include "platform/images/tests/GifBytes.h"

namespace {

using Helvar::Log;
namespace LOG = Helvar::LOG;
using Helvar::UI::LoadFactorScaledImage;
using Helvar::UI::LoadFactorScaledImageSilently;
using Helvar::UI::LoadImageQuietly;
using Helvar::UI::LoadScaledImage;
using Helvar::UI::kWholeDecodeBudget;
using Helvar::UI::Size;

// Counts every message the toolkit logs while it is active.
class CountingLog : public wxLog {
 public:
  CountingLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~CountingLog() override { wxLog::SetActiveTarget(previous_); }
  int messages = 0;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString&) override { ++messages; }

 private:
  wxLog* previous_;
};

class ScaledImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    folder_ = wxFileName::CreateTempFileName("hlv-images-");
    wxRemoveFile(folder_);
    ASSERT_TRUE(wxMkdir(folder_));
  }
  void TearDown() override {
    HLV_FACTOR_SCALE = 1.0;
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  // A width x height PNG of one colour, with or without an alpha channel.
  wxString WritePng(const wxString& name, int width, int height, bool alpha) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 100, 50);
    if (alpha) {
      image.InitAlpha();
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetAlpha(x, y, 128);
    }
    const wxString path = folder_ + "/" + name;
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
  }
  // A PNG written by tests/make_png.py, drawn as `drawing` says, without
  // this process holding its pixels.
  wxString MakePng(const wxString& name, int width, int height, const std::string& drawing, bool interlaced = false) {
    const wxString path = folder_ + "/" + name;
    const char* source = std::getenv("HLV_SOURCE_DIR");
    const std::string command = "python3 '" + std::string(source ? source : "../..") +
                                "/dialogs/images/tests/make_png.py' '" + path.utf8_string() + "' " +
                                std::to_string(width) + " " + std::to_string(height) + " " + drawing +
                                (interlaced ? " interlaced" : "");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }

  // Runs a script of tests/ with the folder as its argument.
  void RunScript(const std::string& script) {
    const char* source = std::getenv("HLV_SOURCE_DIR");
    const std::string command = "python3 '" + std::string(source ? source : "../..") + "/dialogs/images/tests/" +
                                script + "' '" + folder_.utf8_string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  wxString folder_;
};

TEST_F(ScaledImageTest, SidesFollowTheFactorTruncatedAndNeverVanish) {
  struct Row {
    double factor;
    int width, height;
    int scaled_width, scaled_height;
  };
  const Row rows[] = {
      {1.0, 40, 30, 40, 30},
      {1.5, 41, 30, 61, 45},
      {2.0, 40, 30, 80, 60},
      {1.25, 3, 5, 3, 6},
      {0.5, 3, 1, 1, 1},
      {0.01, 40, 30, 1, 1},
  };
  const wxString path = WritePng("picture.png", 1, 1, false);
  for (const Row& row : rows) {
    WritePng("picture.png", row.width, row.height, false);
    HLV_FACTOR_SCALE = row.factor;
    const wxImage image = LoadFactorScaledImage(path, wxBITMAP_TYPE_ANY, -1);
    ASSERT_TRUE(image.IsOk()) << "factor " << row.factor;
    EXPECT_EQ(image.GetWidth(), row.scaled_width) << "factor " << row.factor << ", width " << row.width;
    EXPECT_EQ(image.GetHeight(), row.scaled_height) << "factor " << row.factor << ", height " << row.height;
    wxImage ahead;
    ASSERT_TRUE(LoadFactorScaledImageSilently(ahead, path)) << "factor " << row.factor;
    EXPECT_EQ(ahead.GetSize(), image.GetSize()) << "read ahead, factor " << row.factor;
    EXPECT_TRUE(ahead.HasAlpha()) << "read ahead, factor " << row.factor;
  }
}

TEST_F(ScaledImageTest, APictureWithoutAlphaBecomesOpaqueAndOneWithAlphaKeepsIt) {
  HLV_FACTOR_SCALE = 2.0;
  const wxImage opaque = LoadFactorScaledImage(WritePng("opaque.png", 4, 4, false));
  ASSERT_TRUE(opaque.HasAlpha());
  for (int y = 0; y < opaque.GetHeight(); ++y)
    for (int x = 0; x < opaque.GetWidth(); ++x) ASSERT_EQ(opaque.GetAlpha(x, y), 255) << x << "," << y;
  const wxImage translucent = LoadFactorScaledImage(WritePng("translucent.png", 4, 4, true));
  ASSERT_TRUE(translucent.HasAlpha());
  EXPECT_EQ(translucent.GetAlpha(3, 3), 128);
  EXPECT_EQ(translucent.GetRed(3, 3), 200);
}

TEST_F(ScaledImageTest, AFileThatDoesNotLoadGivesAnInvalidImageQuietly) {
  const wxString garbage = folder_ + "/garbage.png";
  wxFFile(garbage, "wb").Write(wxString("not a picture"));
  CountingLog log;
  EXPECT_FALSE(LoadFactorScaledImage(folder_ + "/missing.png").IsOk());
  EXPECT_FALSE(LoadFactorScaledImage(garbage).IsOk());
  wxLog::FlushActive();
  EXPECT_EQ(log.messages, 0);
}

TEST_F(ScaledImageTest, ALargestSizeFitsThePictureKeepingItsAspectButNeverEnlargesIt) {
  struct Row {
    double factor;
    int width, height;
    Size max;
    int fitted_width, fitted_height;
  };
  const Row rows[] = {
      {1.0, 200, 100, {64, 64}, 64, 32},   {1.5, 200, 100, {0, 0}, 300, 150},
      {1.0, 100, 200, {64, 64}, 32, 64},   {2.0, 200, 100, {500, 500}, 400, 200},
      {1.0, 20, 10, {64, 64}, 20, 10},     {0.5, 1, 1, {64, 64}, 1, 1},
      {1.0, 1000, 2, {10, 10}, 10, 1},     {1.0, 200, 100, {64, 0}, 200, 100},
      {1.0, 300, 300, {200, 100}, 100, 100},
  };
  const wxString path = folder_ + "/fit.png";
  for (const Row& row : rows) {
    WritePng("fit.png", row.width, row.height, false);
    HLV_FACTOR_SCALE = row.factor;
    wxImage image;
    ASSERT_TRUE(LoadScaledImage(image, path, row.max)) << row.width << "x" << row.height;
    EXPECT_EQ(image.GetWidth(), row.fitted_width) << row.width << "x" << row.height << " into " << row.max.width
                                                  << "x" << row.max.height << " at " << row.factor;
    EXPECT_EQ(image.GetHeight(), row.fitted_height) << row.width << "x" << row.height << " into " << row.max.width
                                                    << "x" << row.max.height << " at " << row.factor;
  }
}

TEST_F(ScaledImageTest, AFailedLoadLeavesTheCallersImageAsItWas) {
  wxImage image(7, 5);
  EXPECT_FALSE(LoadScaledImage(image, folder_ + "/missing.png", Size{64, 64}));
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetWidth(), 7);
}

// Headers of pictures far too large to decode; the bodies behind them are
// cut, since a decoder allocates from the header before it reads them.
std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}
std::string Be16(std::uint32_t v) { return {char(v >> 8 & 0xff), char(v & 0xff)}; }
std::string Le16(std::uint32_t v) { return {char(v & 0xff), char(v >> 8 & 0xff)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xffff) + Le16(v >> 16); }
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += char(byte);
  return text;
}
const std::string kPngSignature = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  const std::string header = "IHDR" + Be32(width) + Be32(height) + Bytes({8, 2, 0, 0, 0});
  return kPngSignature + Be32(13) + header + Be32(Crc32(header)) + Be32(100) + "IDAT" + std::string(100, 'x');
}
std::string GifFrame(std::uint32_t width, std::uint32_t height) {
  return "," + Le16(0) + Le16(0) + Le16(width) + Le16(height) + Bytes({0x80, 0, 0, 0, 255, 255, 255}) +
         Bytes({2, 2, 0x44, 0x01, 0});
}
std::string Gif(const std::vector<std::string>& frames) {
  std::string gif = "GIF89a" + Le16(1) + Le16(1) + Bytes({0, 0, 0});
  for (const std::string& frame : frames) gif += frame;
  return gif + ";";
}
std::string Jpeg(std::uint32_t width, std::uint32_t height) {
  const std::string app0 = Bytes({0xff, 0xe0, 0, 16}) + "JFIF" + Bytes({0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  const std::string frame = Bytes({0xff, 0xc0, 0, 11, 8}) + Be16(height) + Be16(width) + Bytes({1, 1, 0x11, 0});
  return Bytes({0xff, 0xd8}) + app0 + frame + std::string(200, '\0');
}
std::string Bmp(std::int32_t width, std::int32_t height) {
  return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
         Le32(static_cast<std::uint32_t>(height)) + Le16(1) + Le16(24) + std::string(24, '\0');
}
// An uncompressed bitmap's headers declaring `width` x `height` pixels of
// `bitsPerPixel`, then `body` bytes of pixels.
std::string UncompressedBmp(std::int32_t width, std::int32_t height, int bitsPerPixel, std::size_t body) {
  return "BM" + Le32(static_cast<std::uint32_t>(54 + body)) + Le32(0) + Le32(54) + Le32(40) +
         Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) + Le16(1) +
         Le16(bitsPerPixel) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(body, '\x40');
}
// The bitmap of an icon entry: its header counts the colour rows and the
// mask's, then `body` bytes of pixels.
std::string IconBitmap(std::int32_t width, std::int32_t height, std::size_t body) {
  return Le32(40) + Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height * 2)) + Le16(1) +
         Le16(32) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(body, '\x40');
}
// A TIFF of one strip, which gdk-pixbuf's loader sizes.
std::string Tiff(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t tags[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},       {259, 3, 1},
                                   {262, 3, 1},     {273, 4, 8},      {277, 3, 1},       {278, 4, height},
                                   {279, 4, width * height}};
  std::string tiff = "II*" + std::string(1, '\0') + Le32(8) + Le16(9);
  for (const auto& tag : tags) tiff += Le16(tag[0]) + Le16(tag[1]) + Le32(1) + Le32(tag[2]);
  return tiff + Le32(0);
}

// An icon directory of one entry that claims 256 x 256 and holds `picture`.
std::string Icon(const std::string& picture) {
  return Le16(0) + Le16(1) + Le16(1) + Bytes({0, 0, 0, 0}) + Le16(1) + Le16(32) +
         Le32(static_cast<std::uint32_t>(picture.size())) + Le32(22) + picture;
}

// A size of the process's memory from the kernel's status of it, in
// kilobytes: "VmHWM:" its peak resident memory, "VmRSS:" the present one.
long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}
long PeakResidentKilobytes() { return StatusKilobytes("VmHWM:"); }

// How far the peak resident memory rose above the present one while `work`
// ran, in kilobytes: the kernel's peak is reset before it.
long PeakGrowthKilobytes(const std::function<void()>& work) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKilobytes("VmRSS:");
  work();
  return PeakResidentKilobytes() - before;
}

// The lines the program's log printed while `work` ran.
std::vector<std::string> LoggedLines(const std::function<void()>& work) {
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  testing::internal::CaptureStdout();
  work();
  std::istringstream output(testing::internal::GetCapturedStdout());
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
  std::vector<std::string> lines;
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

TEST_F(ScaledImageTest, HostilePicturesAreRefusedFromTheirHeadersWithOneWarningNamingTheFile) {
  enum Outcome { kLoads, kRefusedWithWarning, kBrokenWithWarning, kFailsQuietly };
  wxImage small(3, 2);
  small.SetRGB(wxRect(0, 0, 3, 2), 10, 20, 30);
  ASSERT_TRUE(small.SaveFile(folder_ + "/small.png", wxBITMAP_TYPE_PNG));
  std::string smallPng;
  {
    std::ifstream in((folder_ + "/small.png").utf8_string(), std::ios::binary);
    smallPng.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Row {
    const char* name;
    std::string bytes;
    Outcome outcome;
  };
  const Row rows[] = {
      {"huge.png", PngHeader(20000, 20000), kRefusedWithWarning},
      {"wide.png", PngHeader(20000, 1), kRefusedWithWarning},
      {"sides past 32 bits.png", PngHeader(0xd1f79193u, 0xfdfff7b6u), kRefusedWithWarning},
      {"huge.gif", Gif({GifFrame(20000, 20000)}), kRefusedWithWarning},
      {"frames.gif", Gif({GifFrame(5000, 5000), GifFrame(5000, 5000), GifFrame(5000, 5000)}), kRefusedWithWarning},
      // Our GIF reader passes over stray terminators between blocks; the guard must see the frame behind one.
      {"huge frame after a terminator.gif", Gif({std::string(1, '\0') + GifFrame(20000, 20000)}), kRefusedWithWarning},
      {"huge.jpg", Jpeg(20000, 20000), kRefusedWithWarning},
      {"huge.bmp", Bmp(20000, -20000), kRefusedWithWarning},
      {"huge.ico", Icon(PngHeader(20000, 20000)), kRefusedWithWarning},
      {"huge.tif", Tiff(20000, 20000), kRefusedWithWarning},
      // Sizes a decoder would allocate for, with no pixels behind them.
      {"154 bytes declaring 8192 x 8191.bmp", UncompressedBmp(8192, 8191, 24, 100), kRefusedWithWarning},
      {"one bit per pixel, rows missing.bmp", UncompressedBmp(640, -480, 1, 80 * 479), kRefusedWithWarning},
      {"icon of a cut bitmap.ico", Icon(IconBitmap(200, 200, 64)), kRefusedWithWarning},
      {"all its rows.bmp", UncompressedBmp(3, 2, 24, 24), kLoads},
      {"icon of a whole bitmap.ico", Icon(IconBitmap(2, 2, 16 + 8)), kLoads},
      // The toolkit's anymap decoder divides by the largest sample value as it reads it.
      {"zero-maxval.ppm", "P6\n2 2\n0\n" + std::string(12, '\x10'), kFailsQuietly},
      {"carriage-return.pgm", std::string("P2 6 \n2\n6\r\0\0\n2 \x36" "2 00 ", 22), kFailsQuietly},
      // Found by the fuzz target: the toolkit's PCX decoder crashed on it.
      {"broken.pcx", std::string("\x0a\x00\x01\x61\x70\x89\x6c\x65\x78\x50\x32\x09\x00\x00\x00\x20", 16) +
                         std::string("   1cel\x00" "9U@\x00\xea\x09\x00HPG \xd5" "FH", 21), kFailsQuietly},
      // An icon directory whose picture lies past the end: the toolkit took it for a TGA and crashed.
      {"broken.ico", std::string("\0\0\1\0\1\0\x0d\0\0\0\1\0 \0I\x10", 16) + std::string(8, '\x10') +
                         std::string("H\x10" "DRimage/x-ico\0\0\0", 18), kFailsQuietly},
      {"cut.png", smallPng.substr(0, smallPng.size() / 2), kBrokenWithWarning},
      {"header-only.png", smallPng.substr(0, 20), kFailsQuietly},
      {"empty.png", "", kFailsQuietly},
      {"png-named.jpg", smallPng, kLoads},
      {"icon.ico", Icon(smallPng), kLoads},
  };
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  for (const Row& row : rows) {
    const wxString path = folder_ + "/" + row.name;
    std::ofstream(path.utf8_string(), std::ios::binary) << row.bytes;
    wxImage image;
    testing::internal::CaptureStdout();
    const bool loaded = LoadScaledImage(image, path, Size{64, 64});
    std::istringstream output(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    EXPECT_EQ(loaded, row.outcome == kLoads) << row.name;
    if (row.outcome == kRefusedWithWarning || row.outcome == kBrokenWithWarning) {
      EXPECT_EQ(lines.size(), 1u) << row.name;
      if (lines.empty()) continue;
      EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(path.utf8_string()), std::string::npos) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << row.name << ": " << (lines.empty() ? "" : lines[0]);
    }
    // Read ahead: the same outcome, and never a line.
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadFactorScaledImageSilently(image, path), row.outcome == kLoads) << row.name;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << row.name;
  }
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
  // Decoding any of them would have taken gigabytes.
  EXPECT_LT(PeakResidentKilobytes(), 300 * 1024);
}

// What is no regular file is no picture: a named pipe nobody writes to
// would hold every decoder in its open, a device may never end. Each is
// refused at once, with one warning naming it.
TEST_F(ScaledImageTest, APathThatIsNoRegularFileIsRefusedWithOneWarningNamingIt) {
  const wxString pipe = folder_ + "/pipe.png";
  ASSERT_EQ(mkfifo(pipe.utf8_string().c_str(), 0600), 0);
  ASSERT_TRUE(wxMkdir(folder_ + "/folder.png"));
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  for (const wxString& path : {pipe, folder_ + "/folder.png", wxString("/dev/zero")}) {
    const std::function<bool()> loads[] = {
        [&] {
          wxImage image;
          return LoadScaledImage(image, path, Size{64, 64});
        },
        [&] {
          wxImage image;
          return LoadImageQuietly(image, path);
        },
    };
    for (const auto& load : loads) {
      testing::internal::CaptureStdout();
      EXPECT_FALSE(load()) << path;
      const std::string output = testing::internal::GetCapturedStdout();
      EXPECT_EQ(output.rfind("[W]", 0), 0u) << output;
      EXPECT_NE(output.find("'" + path.utf8_string() + "' not loaded: it is not a regular file."), std::string::npos)
          << output;
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
  }
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
}

// GIFs go to our own reader: the frame asked for at its own size, its
// transparent pixels see-through; a broken one fails with one warning
// naming it, as any broken picture, and a frame or format the file lacks
// fails quietly.
TEST_F(ScaledImageTest, AGifGivesTheFrameAskedForAndABrokenOneFailsWithAWarning) {
  using namespace hlv::testing;
  const std::string header = GifHeader(8, 8, 4);
  // Greys 0, 85, 170, 255 in a 2 x 2 frame, index 2 transparent; then a white 3 x 1 frame.
  const std::string first = GifControl(10, 0, 2) + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 0, 1, 2, 3, 5});
  const std::string gif = header + first + hlv::testing::GifFrame(5, 7, 3, 1, 3) + ";";
  const wxString path = folder_ + "/two frames.gif";
  std::ofstream(path.utf8_string(), std::ios::binary) << gif;

  wxImage still;
  ASSERT_TRUE(LoadScaledImage(still, path, Size{0, 0}));
  ASSERT_EQ(still.GetWidth(), 2);
  ASSERT_EQ(still.GetHeight(), 2);
  ASSERT_TRUE(still.HasAlpha());
  EXPECT_EQ(still.GetRed(1, 0), 85);
  EXPECT_EQ(still.GetAlpha(1, 0), 255);
  EXPECT_EQ(still.GetAlpha(0, 1), 0);
  EXPECT_EQ(still.GetRed(1, 1), 255);
  wxImage second;
  ASSERT_TRUE(LoadImageQuietly(second, path, wxBITMAP_TYPE_ANY, 1));
  EXPECT_EQ(second.GetSize(), wxSize(3, 1));
  EXPECT_EQ(second.GetRed(2, 0), 255);
  EXPECT_FALSE(second.HasMask());

  // A file of frames cut or broken warns; one of no frame at all is no
  // picture, as any file of no format read here.
  const struct {
    std::string bytes;
    bool warns;
  } broken[] = {
      {gif.substr(0, header.size() + first.size() - 4), true},
      {header + GifDescriptor(0, 0, 2, 2) + GifData(2, {4, 0, 7, 1, 5}) + ";", true},
      {header + GifDescriptor(0, 0, 2, 2) + GifData(12, {4096, 1, 8193}) + ";", true},
      {header + ";", false},
  };
  wxImage untouched(5, 5);
  Log::INSTANCE.SetLogLevel(LOG::VERBOSE);
  for (const auto& file : broken) {
    std::ofstream((folder_ + "/broken.gif").utf8_string(), std::ios::binary | std::ios::trunc) << file.bytes;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadScaledImage(untouched, folder_ + "/broken.gif", Size{0, 0})) << file.bytes.size();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), file.warns ? 1 : 0) << file.bytes.size() << ": " << said;
    if (!file.warns) continue;
    EXPECT_NE(said.find("[W]"), std::string::npos) << said;
    EXPECT_NE(said.find((folder_ + "/broken.gif").utf8_string()), std::string::npos) << said;
  }
  // Frames and formats the file lacks are the caller's question.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(LoadImageQuietly(untouched, path, wxBITMAP_TYPE_ANY, 2));
  EXPECT_FALSE(LoadImageQuietly(untouched, path, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  Log::INSTANCE.SetLogLevel(LOG::ERROR);
  EXPECT_EQ(untouched.GetSize(), wxSize(5, 5));
}

// A channel of a pixel within `tolerance` of what it should be.
void ExpectNear(const wxImage& image, int x, int y, int red, int green, int blue, int tolerance, const char* what) {
  EXPECT_NEAR(image.GetRed(x, y), red, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(image.GetGreen(x, y), green, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(image.GetBlue(x, y), blue, tolerance) << what << " at " << x << "," << y;
}

// Pictures cost what they are shown at: a small file that declares a large
// bitmap is refused from its byte count with a line naming it, and a large
// PNG shown as an icon is decoded small, a row at a time, never whole.
TEST_F(ScaledImageTest, PicturesCostWhatTheyAreShownAt) {
  const wxString tiny = folder_ + "/declares 8192 x 8191.bmp";
  std::ofstream(tiny.utf8_string(), std::ios::binary) << UncompressedBmp(8192, 8191, 24, 100);
  ASSERT_EQ(wxFileName::GetSize(tiny), 154u);
  wxImage image;
  bool loaded = true;
  long growth = 0;
  const auto lines = LoggedLines([&] { growth = PeakGrowthKilobytes([&] { loaded = LoadScaledImage(image, tiny, Size{64, 64}); }); });
  EXPECT_FALSE(loaded);
  EXPECT_LT(growth, 50 * 1024);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(tiny.utf8_string()), std::string::npos) << lines[0];

  // Decoded whole, its pixels would take 256 MB.
  const wxString wide = MakePng("wide.png", 16000, 4000, "halves");
  growth = PeakGrowthKilobytes([&] { loaded = LoadScaledImage(image, wide, Size{64, 64}); });
  ASSERT_TRUE(loaded);
  EXPECT_LT(growth, 50 * 1024);
  ASSERT_EQ(image.GetSize(), wxSize(64, 16));
  ASSERT_TRUE(image.HasAlpha());
  ExpectNear(image, 10, 8, 200, 0, 0, 2, "left half");
  ExpectNear(image, 53, 8, 0, 0, 200, 2, "right half");
  EXPECT_EQ(image.GetAlpha(53, 8), 255);
  // A caller that scales on its own gets a picture that covers its size.
  growth = PeakGrowthKilobytes([&] { loaded = LoadImageQuietly(image, wide, Size{64, 64}); });
  ASSERT_TRUE(loaded);
  EXPECT_LT(growth, 50 * 1024);
  EXPECT_GE(image.GetHeight(), 64);
  EXPECT_LT(image.GetHeight(), 128);
  EXPECT_EQ(image.GetWidth(), (16000 + 4000 / 64 - 1) / (4000 / 64));
}

// The box average of an interlaced PNG, whose rows come pass by pass, is
// that of the same pixels stored plainly, and both are the alpha-weighted
// average of the whole picture's boxes.
TEST_F(ScaledImageTest, AReducedPngIsTheBoxAverageOfItsPixelsInterlacedOrNot) {
  const wxString plainPath = MakePng("plain.png", 301, 203, "pattern");
  const wxString interlacedPath = MakePng("interlaced.png", 301, 203, "pattern", true);
  wxImage whole, plain, interlaced;
  ASSERT_TRUE(LoadImageQuietly(whole, plainPath));
  ASSERT_TRUE(LoadImageQuietly(plain, plainPath, Size{50, 50}));
  ASSERT_TRUE(LoadImageQuietly(interlaced, interlacedPath, Size{50, 50}));
  // 203 / 50 rows: each box is 4 x 4 pixels, the last column and row cut.
  ASSERT_EQ(plain.GetSize(), wxSize(76, 51));
  ASSERT_EQ(interlaced.GetSize(), plain.GetSize());
  for (int y = 0; y < plain.GetHeight(); ++y) {
    for (int x = 0; x < plain.GetWidth(); ++x) {
      ASSERT_EQ(interlaced.GetRed(x, y), plain.GetRed(x, y)) << x << "," << y;
      ASSERT_EQ(interlaced.GetGreen(x, y), plain.GetGreen(x, y)) << x << "," << y;
      ASSERT_EQ(interlaced.GetBlue(x, y), plain.GetBlue(x, y)) << x << "," << y;
      ASSERT_EQ(interlaced.GetAlpha(x, y), plain.GetAlpha(x, y)) << x << "," << y;
    }
  }
  for (const wxPoint box : {wxPoint(0, 0), wxPoint(31, 17), wxPoint(75, 50)}) {
    std::uint64_t red = 0, alpha = 0, count = 0;
    for (int y = box.y * 4; y < std::min(box.y * 4 + 4, 203); ++y) {
      for (int x = box.x * 4; x < std::min(box.x * 4 + 4, 301); ++x) {
        red += std::uint64_t{whole.GetRed(x, y)} * whole.GetAlpha(x, y);
        alpha += whole.GetAlpha(x, y);
        ++count;
      }
    }
    EXPECT_EQ(plain.GetAlpha(box.x, box.y), (alpha + count / 2) / count) << box.x << "," << box.y;
    EXPECT_EQ(plain.GetRed(box.x, box.y), alpha ? (red + alpha / 2) / alpha : 0) << box.x << "," << box.y;
  }
}

// A JPEG shown small goes through the decoder's scaled transform: an eighth
// of its size where that still covers what is wanted, its own size where
// nothing smaller would.
TEST_F(ScaledImageTest, AJpegShownSmallIsDecodedAtAFractionOfItsSize) {
  wxImage halves(2000, 1000);
  halves.SetRGB(wxRect(0, 0, 1000, 1000), 200, 0, 0);
  halves.SetRGB(wxRect(1000, 0, 1000, 1000), 0, 0, 200);
  const wxString path = folder_ + "/halves.jpg";
  ASSERT_TRUE(halves.SaveFile(path, wxBITMAP_TYPE_JPEG));
  struct Row {
    Size wanted;
    wxSize decoded;
  };
  const Row rows[] = {{{100, 100}, {250, 125}}, {{300, 300}, {1000, 500}}, {{1500, 800}, {2000, 1000}}, {{0, 0}, {2000, 1000}}};
  for (const Row& row : rows) {
    wxImage image;
    ASSERT_TRUE(LoadImageQuietly(image, path, row.wanted)) << row.wanted.width;
    ASSERT_EQ(image.GetSize(), row.decoded) << row.wanted.width;
    ExpectNear(image, image.GetWidth() / 4, image.GetHeight() / 2, 200, 0, 0, 12, "left half");
    ExpectNear(image, image.GetWidth() * 3 / 4, image.GetHeight() / 2, 0, 0, 200, 12, "right half");
  }
  wxImage icon;
  ASSERT_TRUE(LoadScaledImage(icon, path, Size{64, 64}));
  ASSERT_EQ(icon.GetSize(), wxSize(64, 32));
  ExpectNear(icon, 10, 16, 200, 0, 0, 12, "icon's left half");
  ExpectNear(icon, 53, 16, 0, 0, 200, 12, "icon's right half");
}

// Files of formats that cannot be decoded reduced, a few hundred bytes to a
// few hundred kilobytes, each declaring a picture whose whole decode takes
// hundreds of megabytes, as a launcher icon and as a widget picture: none
// costs more than a picture may take, each is refused with one warning
// naming it and its size. A large PNG inside an icon is decoded reduced, as
// any PNG.
TEST_F(ScaledImageTest, EveryFormatCostsWhatItIsShownAt) {
  RunScript("make_costly_pictures.py");
  const struct {
    const char* file;
    const char* refusedSize;  // nullptr: shown
  } rows[] = {{"progressive-cut.jpg", "8192 x 8192"}, {"progressive.jpg", "8192 x 8192"},
              {"rle8.bmp", "8192 x 8191"},            {"rle4.bmp", "8192 x 8191"},
              {"deflate.tif", "8000 x 8000"},         {"png-inside.ico", nullptr}};
  const struct {
    const char* name;
    Size size;
  } uses[] = {{"launcher icon", {64, 64}}, {"widget picture", {256, 256}}};
  for (const auto& row : rows) {
    const wxString path = folder_ + "/" + row.file;
    for (const auto& use : uses) {
      wxImage image;
      bool loaded = false;
      long growth = 0;
      const auto lines = LoggedLines(
          [&] { growth = PeakGrowthKilobytes([&] { loaded = LoadScaledImage(image, path, use.size); }); });
      EXPECT_LT(growth, kWholeDecodeBudget / 1024) << row.file << " as a " << use.name;
      if (row.refusedSize) {
        EXPECT_FALSE(loaded) << row.file << " as a " << use.name;
        ASSERT_EQ(lines.size(), 1u) << row.file << " as a " << use.name;
        EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path.utf8_string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(row.refusedSize), std::string::npos) << lines[0];
      } else {
        ASSERT_TRUE(loaded) << row.file << " as a " << use.name;
        EXPECT_TRUE(lines.empty()) << row.file << ": " << (lines.empty() ? "" : lines[0]);
        ASSERT_EQ(image.GetSize(), wxSize(use.size.width, use.size.height)) << row.file;
        const int middle = use.size.height / 2;
        ExpectNear(image, use.size.width / 4, middle, 200, 0, 0, 2, "the icon's left half");
        ExpectNear(image, use.size.width * 3 / 4, middle, 0, 0, 200, 2, "the icon's right half");
      }
    }
  }
}

// CMYK JPEGs, stored as Adobe's programs store them (inverted, as CMYK or
// YCCK), shown small have the colour they have at their own size in the
// toolkit's reader, and that is the colour they were written with.
TEST_F(ScaledImageTest, CmykJpegsShownSmallHaveTheirColours) {
  using hlv::testing::JpegKind;
  const struct {
    const char* name;
    JpegKind kind;
    int red, green, blue;
  } rows[] = {{"cmyk red.jpg", JpegKind::kCmyk, 255, 0, 0},
              {"cmyk brown.jpg", JpegKind::kCmyk, 200, 60, 30},
              {"ycck red.jpg", JpegKind::kYcck, 255, 0, 0},
              {"ycck brown.jpg", JpegKind::kYcck, 200, 60, 30}};
  for (const auto& row : rows) {
    const wxString path = folder_ + "/" + row.name;
    std::ofstream(path.utf8_string(), std::ios::binary)
        << hlv::testing::MakeJpeg(1024, 1024, row.kind, row.red, row.green, row.blue);
    wxImage whole;
    {
      wxLogNull quiet;
      ASSERT_TRUE(whole.LoadFile(path, wxBITMAP_TYPE_JPEG)) << row.name;
    }
    wxImage icon;
    const auto lines = LoggedLines([&] { ASSERT_TRUE(LoadScaledImage(icon, path, Size{64, 64})) << row.name; });
    EXPECT_TRUE(lines.empty()) << row.name << ": " << (lines.empty() ? "" : lines[0]);
    ASSERT_EQ(icon.GetSize(), wxSize(64, 64)) << row.name;
    ExpectNear(icon, 32, 32, row.red, row.green, row.blue, 8, row.name);
    ExpectNear(icon, 32, 32, whole.GetRed(512, 512), whole.GetGreen(512, 512), whole.GetBlue(512, 512), 3, row.name);
  }
}

// A picture whose data is broken is logged once with its path wherever it
// is used: as a launcher icon, a desktop icon, a widget picture, a theme
// picture. An icon's bitmap is refused with the picture's own height, not
// the height its header stores with the mask's rows.
TEST_F(ScaledImageTest, BrokenAndRefusedPicturesAreLoggedTruly) {
  const wxString whole = MakePng("whole.png", 1024, 1024, "halves");
  std::string bytes;
  {
    std::ifstream in(whole.utf8_string(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string damaged = bytes;
  for (std::size_t at = 60; at < damaged.size() - 20; at += 7) damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
  const struct {
    const char* name;
    std::string bytes;
    const char* said;
  } files[] = {{"cut.png", bytes.substr(0, bytes.size() / 2), "its data is broken"},
               {"damaged.png", damaged, "its data is broken"},
               {"icon of 8192 x 8191.ico", Icon(IconBitmap(8192, 8191, 64)), "8192 x 8191 pixels"}};
  const struct {
    const char* name;
    std::function<bool(wxImage&, const wxString&)> load;
  } uses[] = {
      {"launcher icon", [](wxImage& image, const wxString& path) { return LoadScaledImage(image, path, Size{64, 64}); }},
      {"desktop icon", [](wxImage& image, const wxString& path) { return LoadImageQuietly(image, path, Size{24, 24}); }},
      {"widget picture",
       [](wxImage& image, const wxString& path) { return LoadScaledImage(image, path, Size{512, 512}); }},
      {"theme picture",
       [](wxImage& image, const wxString& path) { return (image = LoadFactorScaledImage(path)).IsOk(); }},
  };
  for (const auto& file : files) {
    const wxString path = folder_ + "/" + file.name;
    std::ofstream(path.utf8_string(), std::ios::binary) << file.bytes;
    for (const auto& use : uses) {
      wxImage image;
      const auto lines = LoggedLines([&] { EXPECT_FALSE(use.load(image, path)) << file.name << " as a " << use.name; });
      ASSERT_EQ(lines.size(), 1u) << file.name << " as a " << use.name;
      EXPECT_NE(lines[0].find("[W]"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(path.utf8_string() + "'"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(file.said), std::string::npos) << lines[0];
    }
  }
}

}  // namespace
