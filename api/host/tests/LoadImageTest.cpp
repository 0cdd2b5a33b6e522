// Pictures relative to a module's folder, then to the program folder, at
// the display's scale, without touching the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include "helvar/ModuleContext.h"
#include "helvar/Resources.h"
#include "helvar/Utils.h"
#include "helvar/api/HostServices.h"
#include "platform/files/tests/TempFolder.h"

namespace Helvar {
namespace {

void SavePicture(const std::string& path, int width, int height) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 10, 20, 30);
  ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG));
}

class LoadImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scale_ = HLV_FACTOR_SCALE;
    // The program folder is the test program's; the pictures go into a
    // folder of this run only.
    const std::string program(Utils::GetInstance()->GetAppPath().utf8_str());
    program_ = std::make_unique<TempFolder>(program);
    relative_ = program_->path().substr(program.size() + 1);
    SavePicture(module_.path() + "/" + relative_ + "-pic.png", 100, 50);
    SavePicture(program_->path() + "/pic.png", 30, 30);
    SavePicture(program_->path() + "/only.png", 20, 10);
  }
  void TearDown() override { HLV_FACTOR_SCALE = scale_; }

  double scale_ = 1.0;
  TempFolder module_;
  std::unique_ptr<TempFolder> program_;
  std::string relative_;  // the run's folder under the program folder
};

TEST_F(LoadImageTest, ModuleFolderFirstThenProgramFolderScaled) {
  const std::wstring path(module_.path().begin(), module_.path().end());
  ModuleContext context(path.c_str(), L"");
  MODULE module{};
  module.context = &context;
  const wxString before = wxGetCwd();
  const struct {
    double scale;
    std::string path;
    int width, height;
  } rows[] = {
      {1.5, relative_ + "-pic.png", 150, 75},   {1.0, relative_ + "-pic.png", 100, 50},
      {1.5, relative_ + "/only.png", 30, 15},   {1.0, relative_ + "\\only.png", 20, 10},
      {0.001, relative_ + "/only.png", 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path + " at " + std::to_string(row.scale));
    HLV_FACTOR_SCALE = row.scale;
    UI::Image image;
    ASSERT_EQ(PrivateLoadImage(wxString::FromUTF8(row.path.c_str()), image, &module), S_OK);
    EXPECT_EQ(image.GetWidth(), row.width);
    EXPECT_EQ(image.GetHeight(), row.height);
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(wxGetCwd(), before);
  }
  UI::Image image;
  EXPECT_EQ(PrivateLoadImage("missing.png", image, &module), E_FAIL);
  EXPECT_EQ(PrivateLoadImage(wxString::FromUTF8((relative_ + "/pic.png").c_str()), image, nullptr), E_FAIL);
  EXPECT_EQ(wxGetCwd(), before);
}

}  // namespace
}  // namespace Helvar
