// Image icon loaders on the real task manager's pool, their completions
// delivered on this (the UI) thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include "helvar/EventManager.h"
#include "helvar/Resources.h"
#include "helvar/TaskManager.h"
#include "helvar/Utils.h"
#include "helvar/api/IconLoader.h"
#include "helvar/ui/View.h"

namespace {

using Helvar::Event;
using Helvar::UI::Bitmap;
using Helvar::UI::IconLoader;
using Helvar::UI::ImageIconLoader;
using Helvar::UI::Size;

std::atomic<int> g_completions{0};
std::atomic<int> g_freed{0};

// Counts its completions and its end.
class CountedLoader : public ImageIconLoader {
 public:
  using ImageIconLoader::ImageIconLoader;
  ~CountedLoader() override { ++g_freed; }
  HLVRESULT HandleEvent(Event& event) override {
    ++g_completions;
    return ImageIconLoader::HandleEvent(event);
  }
};

class IconLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Helvar::Utils::Initial());
    ASSERT_TRUE(Helvar::EventManager::Initial());
    ASSERT_TRUE(Helvar::TaskManager::Initial());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    folder_ = wxFileName::CreateTempFileName("hlv-icons-");
    wxRemoveFile(folder_);
    ASSERT_TRUE(wxMkdir(folder_));
    g_completions = 0;
    g_freed = 0;
  }
  void TearDown() override {
    HLV_FACTOR_SCALE = 1.0;
    Helvar::TaskManager::Cleanup();
    Deliver([] { return false; }, std::chrono::milliseconds(50));
    Helvar::Utils::Cleanup();
    wxFileName::Rmdir(folder_, wxPATH_RMDIR_RECURSIVE);
  }
  // Delivers queued events until `done` or the deadline.
  template <typename Done>
  static bool Deliver(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      wxAppConsole::GetInstance()->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  static bool Loaded(IconLoader& loader) {
    return Deliver([&] { return loader.GetLoadState() != IconLoader::LOADING; });
  }
  wxString WritePng(const wxString& name, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 80, 160);
    const wxString path = folder_ + "/" + name;
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
  }

  wxInitializer wx_;
  wxString folder_;
  const Bitmap fallback_{3, 3};
};

TEST_F(IconLoaderTest, IconsAreScaledForTheDisplayAndFittedIntoTheLargestSize) {
  struct Row {
    int width, height;
    double factor;
    Size max;
    Size expected;
  };
  const Row rows[] = {
      {200, 100, 1.0, {64, 64}, {64, 32}},
      {200, 100, 1.5, {0, 0}, {300, 150}},
      {1, 1, 0.5, {64, 64}, {1, 1}},
  };
  for (const Row& row : rows) {
    WritePng("icon.png", row.width, row.height);
    HLV_FACTOR_SCALE = row.factor;
    auto* loader = new ImageIconLoader(nullptr, row.max, folder_, "icon.png", "", "");
    EXPECT_TRUE(loader->Get(IconLoader::NORMAL, fallback_).SharesWith(fallback_)) << "the first request starts";
    ASSERT_TRUE(Loaded(*loader));
    EXPECT_EQ(loader->GetLoadState(), IconLoader::LOADED);
    EXPECT_EQ(loader->Get(IconLoader::NORMAL, fallback_).GetSize(), row.expected)
        << row.width << "x" << row.height << " at " << row.factor << " into " << row.max.width << "x"
        << row.max.height;
    loader->Destroy();
  }
}

TEST_F(IconLoaderTest, MissingStatesRepeatTheNormalIconButNeverTheLaterOnes) {
  WritePng("press.png", 8, 8);
  WritePng("normal.png", 10, 10);
  auto* normal = new ImageIconLoader(nullptr, Size{0, 0}, folder_, "normal.png", "", "");
  auto* press = new ImageIconLoader(nullptr, Size{0, 0}, folder_, "", "", "press.png");
  normal->Get(IconLoader::NORMAL, fallback_);
  press->Get(IconLoader::NORMAL, fallback_);
  ASSERT_TRUE(Loaded(*normal));
  ASSERT_TRUE(Loaded(*press));

  const Bitmap& shown = normal->Get(IconLoader::NORMAL, fallback_);
  ASSERT_EQ(shown.GetSize(), (Size{10, 10}));
  EXPECT_TRUE(normal->Get(IconLoader::HOVER, fallback_).SharesWith(shown));
  EXPECT_TRUE(normal->Get(IconLoader::PRESS, fallback_).SharesWith(shown));
  EXPECT_FALSE(normal->Get(IconLoader::EXTRA, fallback_).IsOk()) << "the fourth icon is only Set";

  EXPECT_FALSE(press->Get(IconLoader::NORMAL, fallback_).IsOk()) << "loaded but empty, not the fallback";
  EXPECT_FALSE(press->Get(IconLoader::HOVER, fallback_).IsOk());
  EXPECT_EQ(press->Get(IconLoader::PRESS, fallback_).GetSize(), (Size{8, 8}));
  normal->Destroy();
  press->Destroy();
}

TEST_F(IconLoaderTest, NothingToLoadFailsAtOnceAndAlwaysAnswersTheFallback) {
  auto* loader = new ImageIconLoader(nullptr, Size{0, 0}, folder_, "", "", "");
  EXPECT_TRUE(loader->Get(IconLoader::HOVER, fallback_).SharesWith(fallback_));
  EXPECT_EQ(loader->GetLoadState(), IconLoader::FAILED);
  EXPECT_TRUE(loader->Get(IconLoader::NORMAL, fallback_).SharesWith(fallback_));
  // Set may still give it icons.
  const Bitmap set(5, 5);
  EXPECT_TRUE(loader->Set(set, set, set, set));
  EXPECT_TRUE(loader->Get(IconLoader::EXTRA, fallback_).SharesWith(set));
  loader->Destroy();
}

TEST_F(IconLoaderTest, SetIsRefusedWhileLoading) {
  WritePng("icon.png", 10, 10);
  auto* loader = new ImageIconLoader(nullptr, Size{0, 0}, folder_, "icon.png", "", "");
  loader->Get(IconLoader::NORMAL, fallback_);
  ASSERT_EQ(loader->GetLoadState(), IconLoader::LOADING) << "the completion arrives only through this thread";
  const Bitmap set(5, 5);
  EXPECT_FALSE(loader->Set(set, set, set, set));
  EXPECT_TRUE(loader->Get(IconLoader::NORMAL, fallback_).SharesWith(fallback_));
  ASSERT_TRUE(Loaded(*loader));
  EXPECT_TRUE(loader->Set(set, set, set, set));
  EXPECT_TRUE(loader->Get(IconLoader::NORMAL, fallback_).SharesWith(set));
  loader->Destroy();
}

TEST_F(IconLoaderTest, OwnersDestroyingLoadersMidLoadStillGetEveryCompletionAndFreeAll) {
  WritePng("icon.png", 64, 64);
  const std::int32_t uiObjectsBefore = HLV_MODULE.uiObjects.load();
  constexpr int kLoaders = 200;
  std::vector<Helvar::UI::View*> views;
  std::vector<IconLoader*> loaders;
  for (int i = 0; i < kLoaders; ++i) {
    Helvar::UI::View* view = Helvar::UI::View::CreateInstance(Helvar::UI::Rect{0, 0, 10, 10}, L"icon", i, nullptr,
                                                              &HLV_MODULE);
    ASSERT_NE(view, nullptr);
    views.push_back(view);
    loaders.push_back(new CountedLoader(view, Size{32, 32}, folder_, "icon.png", "", ""));
    loaders.back()->Get(IconLoader::NORMAL, fallback_);
  }
  // Half the owners go away while their loads run.
  for (int i = 0; i < kLoaders; i += 2) loaders[i]->Destroy();
  ASSERT_TRUE(Deliver([] { return g_completions.load() == kLoaders; })) << g_completions.load() << " completions";
  EXPECT_EQ(g_freed.load(), kLoaders / 2);
  for (int i = 1; i < kLoaders; i += 2) {
    EXPECT_EQ(loaders[i]->GetLoadState(), IconLoader::LOADED);
    loaders[i]->Destroy();
  }
  EXPECT_EQ(g_freed.load(), kLoaders);
  for (Helvar::UI::View* view : views) EXPECT_EQ(view->Release(), 0u) << "every loader gave its view back";
  EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjectsBefore);
}

}  // namespace
