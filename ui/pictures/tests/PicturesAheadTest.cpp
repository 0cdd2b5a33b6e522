#include "helvar/ui/PicturesAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace Helvar {
namespace UI {
namespace {

PictureRead Solid(unsigned char red) {
  wxImage image(3, 2);
  image.SetRGB(wxRect(0, 0, 3, 2), red, 0, 0);
  return PictureRead{image, Bitmap()};
}

struct Reset {
  ~Reset() { PicturesAhead::Join(); }
};

// Each picture's reading says that it began; the last one's that the
// reader went through the others.
TEST(PicturesAheadTest, APictureReadIsTakenOnceAsDecoded) {
  Reset reset;
  std::promise<void> passed;
  std::future<void> through = passed.get_future();
  PicturesAhead::Start({{"/a.png", [] { return Solid(10); }},
                        {"/broken.png", [] { return PictureRead(); }},
                        {"/last.png", [&passed] {
                           passed.set_value();
                           return Solid(30);
                         }}});
  ASSERT_EQ(through.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The last picture may still be in the reader's hands; the others are done.
  const wxImage taken = PicturesAhead::Take("/a.png").image;
  ASSERT_TRUE(taken.IsOk());
  EXPECT_EQ(taken.GetSize(), wxSize(3, 2));
  EXPECT_EQ(taken.GetRed(2, 1), 10);
  EXPECT_FALSE(PicturesAhead::Take("/a.png").image.IsOk()) << "a picture is given up once";
  EXPECT_FALSE(PicturesAhead::Take("/broken.png").image.IsOk()) << "a picture that did not load is read by the asker";
  EXPECT_FALSE(PicturesAhead::Take("/other.png").image.IsOk()) << "a picture not read ahead";
}

// The asker never waits for the reader: what is in its hands or not begun
// is the asker's to read, and the reader leaves what the asker took.
TEST(PicturesAheadTest, TheAskerNeverWaitsAndTheReaderSkipsWhatItTook) {
  Reset reset;
  std::promise<void> began;
  std::future<void> inHand = began.get_future();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> secondRead{false};
  PicturesAhead::Start({{"/slow.png", [&began, released] {
                           began.set_value();
                           released.wait();
                           return Solid(1);
                         }},
                        {"/second.png", [&secondRead] {
                           secondRead = true;
                           return Solid(2);
                         }}});
  ASSERT_EQ(inHand.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(PicturesAhead::Take("/slow.png").image.IsOk()) << "still being read";
  EXPECT_FALSE(PicturesAhead::Take("/second.png").image.IsOk()) << "not begun: the asker reads it";
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  release.set_value();
  PicturesAhead::Join();
  EXPECT_FALSE(secondRead) << "the reader read a picture the asker had taken";
  EXPECT_FALSE(PicturesAhead::Take("/slow.png").image.IsOk()) << "dropped";
}

// A picture asked for while in the reader's hands was read by the asker:
// the reader's copy, done later, is freed and never given to a later asker,
// who would get the file as it was then (since changed or gone).
TEST(PicturesAheadTest, APictureAskedForWhileBeingReadIsNeverGivenLater) {
  Reset reset;
  std::promise<void> began, passed;
  std::future<void> inHand = began.get_future(), through = passed.get_future();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  PicturesAhead::Start({{"/slow.png",
                         [&began, released] {
                           began.set_value();
                           released.wait();
                           return Solid(1);
                         }},
                        {"/next.png", [&passed] {
                           passed.set_value();
                           return Solid(2);
                         }}});
  ASSERT_EQ(inHand.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(PicturesAhead::Take("/slow.png").image.IsOk()) << "still being read";
  release.set_value();
  // On the next picture the reader is done with the slow one.
  ASSERT_EQ(through.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(PicturesAhead::Take("/slow.png").image.IsOk()) << "the reader's late copy was given";
}

// Dropping never waits for the reader either: at the end of the start a
// starved reader (it runs at the lowest priority) would hold the program
// up. The picture in its hands is let go by the reader itself.
TEST(PicturesAheadTest, DropLeavesThePictureInTheReadersHandsToTheReader) {
  Reset reset;
  std::promise<void> began;
  std::future<void> inHand = began.get_future();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> laterRead{false};
  wxImage kept = Solid(5).image;
  PicturesAhead::Start({{"/done.png", [] { return Solid(1); }},
                        {"/slow.png", [&began, released, kept] {
                           began.set_value();
                           released.wait();
                           return PictureRead{kept, Bitmap()};
                         }},
                        {"/later.png", [&laterRead] {
                           laterRead = true;
                           return Solid(3);
                         }}});
  ASSERT_EQ(inHand.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // Should Drop wait for the reader, this lets it go after a while, so the
  // case fails instead of hanging.
  std::atomic<bool> dropped{false};
  std::future<void> letGo = std::async(std::launch::async, [&release, &dropped] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!dropped && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    release.set_value();
  });
  PicturesAhead::Drop();
  const bool waited = released.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  dropped = true;
  letGo.wait();
  EXPECT_FALSE(waited) << "Drop waited for the picture in the reader's hands";
  EXPECT_FALSE(PicturesAhead::Take("/done.png").image.IsOk()) << "dropped";
  PicturesAhead::Join();
  EXPECT_FALSE(PicturesAhead::Take("/slow.png").image.IsOk()) << "dropped";
  EXPECT_FALSE(laterRead) << "the reader went on after the drop";
  EXPECT_EQ(kept.GetRefData()->GetRefCount(), 1) << "the reader kept the dropped picture";
}

TEST(PicturesAheadTest, AnotherStartDropsTheEarlierPictures) {
  Reset reset;
  std::promise<void> passed;
  std::future<void> through = passed.get_future();
  PicturesAhead::Start({{"/a.png", [] { return Solid(10); }}, {"/b.png", [&passed] {
                                                                 passed.set_value();
                                                                 return Solid(20);
                                                               }}});
  ASSERT_EQ(through.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  PicturesAhead::Start({{"/c.png", [] { return Solid(30); }}});
  EXPECT_FALSE(PicturesAhead::Take("/a.png").image.IsOk());
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
