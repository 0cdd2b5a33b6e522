// Drags driven by xdotool on a private display: from one of our windows to
// another, and from a second process of ours, onto a window whose drop
// target records what it is told.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "helvar/IDropTarget.h"
#include "helvar/ui/Bitmap.h"
#include "helvar/ui/DragDrop.h"
#include "platform/window/tests/XSession.h"
#include "ui/dnd/DropTargetAdapter.h"

namespace {

using namespace Helvar;
using namespace Helvar::UI;
using hlv::platform::testing::ProgramOutput;
using hlv::platform::testing::RunProgram;
using hlv::platform::testing::Settle;

constexpr int kSourceX = 100, kTargetX = 600, kTop = 100, kSide = 200;

// Writes down every call and the data it could read at the drop.
class Recorder final : public IDropTarget {
 public:
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, this}, {HLV_ID_IDropTarget, this}});
  }
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  HLVRESULT DragEnter(IDataObject* data, std::uint32_t keys, Point, std::uint32_t* effect) override {
    ++entered;
    keyStates.push_back(keys);
    enterOffered = data && data->QueryGetData(CLIPFORMAT::LAUNCHER_ITEM) == S_OK;
    *effect &= 1;
    return S_OK;
  }
  HLVRESULT DragOver(std::uint32_t keys, Point point, std::uint32_t* effect) override {
    keyStates.push_back(keys);
    lastPoint = point;
    *effect &= 1;
    return S_OK;
  }
  HLVRESULT DragLeave() override {
    ++left;
    return S_OK;
  }
  HLVRESULT Drop(IDataObject* data, std::uint32_t keys, Point, std::uint32_t* effect) override {
    ++dropped;
    keyStates.push_back(keys);
    void* block = nullptr;
    std::size_t size = 0;
    if (data->GetData(CLIPFORMAT::LAUNCHER_ITEM, &block, &size) == S_OK) {
      item.assign(static_cast<char*>(block), size);
      std::free(block);
    }
    ReadFiles(data, files);
    ReadText(data, text);
    *effect = answered = (item.empty() && files.empty() && text.empty()) ? 0 : 1;
    return S_OK;
  }

  std::uint32_t refs = 1;
  std::uint32_t answered = 99;
  int entered = 0, left = 0, dropped = 0;
  bool enterOffered = false;
  std::vector<std::uint32_t> keyStates;
  Point lastPoint{-1, -1};
  std::string item;
  wxArrayString files;
  wxString text;
};

template <typename Done>
bool WaitFor(Done done, int seconds = 30) {
  return hlv::platform::testing::PollUntil(
      done,
      [] {
        Settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      },
      seconds);
}

wxFrame* ShowFrame(int x, const char* title) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(x, kTop), wxSize(kSide, kSide),
                            wxFRAME_NO_TASKBAR | wxBORDER_NONE);
  frame->SetBackgroundColour(*wxBLUE);
  frame->Show();
  WaitFor([&] { return frame->IsShownOnScreen(); });
  Settle();
  return frame;
}

// xdotool's words for a paced walk of `steps` moves between two points.
std::vector<std::string> Walk(int fromX, int toX, int y, int steps) {
  std::vector<std::string> words;
  for (int i = 1; i <= steps; ++i) {
    const int x = fromX + (toX - fromX) * i / steps;
    words.insert(words.end(), {"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.03"});
  }
  return words;
}

int RunXDo(std::vector<std::string> words) {
  words.insert(words.begin(), "xdotool");
  return RunProgram(words);
}

// A data object holding what the launcher menus put on one: an item.
IDataObject* ItemData(const std::string& item) {
  IDataObject* data = CreateDataObject();
  data->SetData(CLIPFORMAT::LAUNCHER_ITEM, const_cast<char*>(item.data()), item.size(), false);
  return data;
}

class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = ShowFrame(kSourceX, "source");
    target_ = ShowFrame(kTargetX, "target");
    target_->SetDropTarget(CreateDropAdapter(target_, &recorder_));
    Settle();
  }
  void TearDown() override {
    target_->SetDropTarget(nullptr);
    source_->Destroy();
    target_->Destroy();
    Settle();
    EXPECT_EQ(recorder_.refs, 1u) << "the adapter gave its reference back";
  }

  // Presses on the source, which starts a drag of `data`, and runs `drive`
  // (the rest of the gesture) on another thread; returns when the drag
  // loop has returned.
  template <typename Drive>
  void Drag(IDataObject* data, const Bitmap& image, Drive drive) {
    source_->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) {
      result_ = RunDragDrop(source_, data, image, 3, &effect_);
      finished_ = true;
    });
    const int y = kTop + kSide / 2;
    ASSERT_EQ(RunXDo({"mousemove", std::to_string(kSourceX + 50), std::to_string(y)}), 0);
    Settle();
    std::thread driver([&] {
      RunXDo({"mousedown", "1", "sleep", "0.2"});
      drive(y);
    });
    const bool finished = WaitFor([&] { return finished_.load(); });
    driver.join();
    RunXDo({"mouseup", "1", "keyup", "ctrl"});
    ASSERT_TRUE(finished) << "the drag loop did not return";
    Settle();
  }

  wxFrame* source_ = nullptr;
  wxFrame* target_ = nullptr;
  Recorder recorder_;
  HLVRESULT result_ = E_FAIL;
  std::uint32_t effect_ = 99;
  std::atomic<bool> finished_{false};
};

TEST_F(DragDrop, AnItemDraggedBetweenOurWindowsArrivesAsTheRegisteredItem) {
  const std::string item = "\x01\x02\x03\x04\x05\x06\x07\x08";
  IDataObject* data = ItemData(item);
  std::string iconWindows;
  Bitmap image(37, 29);
  Drag(data, image, [&](int y) {
    std::vector<std::string> first = Walk(kSourceX + 50, kTargetX + 40, y, 15);
    RunXDo(first);
    iconWindows = ProgramOutput({"xwininfo", "-root", "-tree"});
    std::vector<std::string> rest = Walk(kTargetX + 40, kTargetX + 100, y, 15);
    rest.insert(rest.end(), {"mouseup", "1"});
    RunXDo(rest);
  });
  EXPECT_EQ(result_, 0x00040100);
  EXPECT_EQ(effect_, 1u);
  EXPECT_EQ(recorder_.entered, 1);
  EXPECT_TRUE(recorder_.enterOffered) << "in-process content is there before the drop";
  EXPECT_EQ(recorder_.dropped, 1);
  EXPECT_EQ(recorder_.item, item);
  EXPECT_EQ(recorder_.lastPoint.x, kTargetX + 100);
  EXPECT_NE(iconWindows.find("37x29+"), std::string::npos) << "the drag icon has the image's size:\n" << iconWindows;
  EXPECT_EQ(DragRegistry::Current(), nullptr) << "the drag is over";
  EXPECT_EQ(data->Release(), 0u);
}

TEST_F(DragDrop, ControlHeldDuringTheDragShowsInTheKeyState) {
  IDataObject* data = ItemData("12345678");
  Drag(data, Bitmap(), [&](int y) {
    std::vector<std::string> words{"keydown", "ctrl"};
    for (const std::string& word : Walk(kSourceX + 50, kTargetX + 100, y, 30)) words.push_back(word);
    words.insert(words.end(), {"mouseup", "1", "keyup", "ctrl"});
    RunXDo(words);
  });
  // The key goes up after the button: on a busy machine the drag may see
  // the release (a move without Control) before the drop ends it, so the
  // last two states may be either; every one before them held Control.
  ASSERT_GE(recorder_.keyStates.size(), 3u);
  for (std::size_t i = 0; i + 2 < recorder_.keyStates.size(); ++i)
    EXPECT_EQ(recorder_.keyStates[i] & 8u, 8u) << "move " << i << " of " << recorder_.keyStates.size();
  EXPECT_EQ(result_, 0x00040100);
  data->Release();
}

TEST_F(DragDrop, EscapeMidDragCancels) {
  IDataObject* data = ItemData("12345678");
  Drag(data, Bitmap(), [&](int y) {
    std::vector<std::string> words = Walk(kSourceX + 50, kTargetX + 100, y, 30);
    words.insert(words.end(), {"key", "Escape", "sleep", "0.2", "mouseup", "1"});
    RunXDo(words);
  });
  EXPECT_EQ(result_, 0x00040101);
  EXPECT_EQ(effect_, 0u);
  EXPECT_EQ(recorder_.dropped, 0);
  data->Release();
}

// Another program of ours drags onto the target: what arrives is what it
// offered in the shared forms, and never its launcher item.
class ForeignDrag : public DragDrop {
 protected:
  // Runs the helper with `args` and drags from its window to the target.
  void DragFromHelper(const std::vector<std::string>& args) {
    std::vector<std::string> argv{HLV_DRAG_HELPER};
    argv.insert(argv.end(), args.begin(), args.end());
    std::atomic<bool> done{false};
    std::thread helper([&] {
      helperOutput_ = ProgramOutput(argv);
      done = true;
    });
    std::thread driver([&] {
      const int y = 500;
      RunXDo({"search", "--sync", "--onlyvisible", "--name", "^drag helper$"});
      std::vector<std::string> words{"mousemove", "150", std::to_string(y), "sleep", "0.2", "mousedown", "1",
                                     "sleep", "0.2"};
      for (const std::string& word : Walk(150, kTargetX + 100, y - 350, 30)) words.push_back(word);
      words.insert(words.end(), {"mouseup", "1"});
      RunXDo(words);
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }, 60)) << "the helper did not end";
    driver.join();
    helper.join();
    Settle();
  }
  std::string helperOutput_;
};

TEST_F(ForeignDrag, FilesThenTextArriveWithTheirExactPathsAndWords) {
  DragFromHelper({"files", "/tmp/one file.txt", "/tmp/second.png"});
  EXPECT_EQ(helperOutput_, "00040100 1\n");
  ASSERT_EQ(recorder_.dropped, 1);
  ASSERT_EQ(recorder_.files.size(), 2u);
  EXPECT_EQ(recorder_.files[0], "/tmp/one file.txt");
  EXPECT_EQ(recorder_.files[1], "/tmp/second.png");
  EXPECT_FALSE(recorder_.enterOffered);

  recorder_.files.clear();
  DragFromHelper({"text", "words from elsewhere"});
  ASSERT_EQ(recorder_.dropped, 2);
  EXPECT_EQ(recorder_.text, "words from elsewhere");
  EXPECT_TRUE(recorder_.files.empty());
}

TEST_F(ForeignDrag, AnotherProcesssLauncherItemReadsAsNoData) {
  DragFromHelper({"item"});
  ASSERT_EQ(recorder_.dropped, 1);
  EXPECT_TRUE(recorder_.item.empty()) << "a nonce that is not this process's drag gives no item";
  EXPECT_FALSE(recorder_.enterOffered);
  EXPECT_EQ(recorder_.answered, 0u) << "the target refused the drop";
  // GTK tells the source the action chosen while the pointer moved, not the
  // target's answer at the drop, so the helper's own effect is not checked.
  EXPECT_EQ(helperOutput_.substr(0, 8), "00040100");
}

}  // namespace
