// Pictures written to a fresh folder, loaded at several display factors.
#include "helvar/dialogs/ScaledImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "helvar/Resources.h"

namespace {

using Helvar::UI::LoadFactorScaledImage;
using Helvar::UI::LoadScaledImage;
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

}  // namespace
