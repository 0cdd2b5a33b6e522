// SetFeatures as its log tells it: each change logged once and only when
// the value differs, the refusals with both of their lines, and the
// multi-sampling request beside the count used.
#include <algorithm>

#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::InOrder;
using testing::LogCapture;
using testing::MakeEngine;

using FeatureLogTest = EngineTest;

// Counts lines, not occurrences: a line that holds the text twice adds one.
long Count(const std::vector<std::string>& lines, const std::string& text) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST_F(FeatureLogTest, ChangesAndRefusals) {
  RenderEngineGL* engine = MakeEngine(96, 64);
  ASSERT_NE(engine, nullptr);
  // A request of 20 is expected to use 4 samples, or the device's maximum if that is lower: a
  // maximum of 8 gives 4, a maximum of 2 gives 2.
  const std::uint32_t used = std::min(4u, engine->device()->maxSamples());
  // The second case expects exactly 2 samples, so a device with fewer can't run this table.
  ASSERT_GE(used, 2u) << "the driver offers no multi-sampling";
  const std::string usedLine = "Multi-sampling with " + std::to_string(used) + " samples.";
  // The cases share one engine and run in order, each starting from what the last one left. That
  // is why the second expects "20 -> 2", and why the last still starts from 0 for blur and stereo:
  // the refused 4 and 3 were not stored. Reordering or inserting cases changes the old values in
  // the expected lines.
  const struct {
    const char* name;
    std::function<void(RenderFeatures&)> change;
    std::vector<std::string> lines;
    // Tests the record the engine holds afterwards: the new value if accepted, the earlier one if
    // refused.
    std::function<bool(const RenderFeatures&)> kept;
  } cases[] = {
      {"multi-sampling 20",
       [](RenderFeatures& f) { f.multiSampling = 20; },
       {"Enabling FSAA feature(0 -> 20)", "[V] <Helvar> : Direct3D multi-sampling type = 1, quality = 4", usedLine},
       [](const RenderFeatures& f) { return f.multiSampling == 20; }},
      {"multi-sampling 2",
       [](RenderFeatures& f) { f.multiSampling = 2; },
       {"Enabling FSAA feature(20 -> 2)", "Direct3D multi-sampling type = 2, quality = 0", "Multi-sampling with 2 samples."},
       [](const RenderFeatures& f) { return f.multiSampling == 2; }},
      {"filter 8",
       [](RenderFeatures& f) { f.textureFilter = 8; },
       {"Enabling texture filtering feature(1 -> 8)", "[W] <Helvar> : Invalid texture filtering setting.",
        "[E] <Helvar> : Texture filtering setting not accepted."},
       [](const RenderFeatures& f) { return f.textureFilter == 1; }},
      {"blur 4",
       [](RenderFeatures& f) { f.motionBlur = 4; },
       {"Enabling motion blur feature(0 -> 4)", "[W] <Helvar> : Invalid motion blur setting.",
        "[E] <Helvar> : Motion blur setting not accepted."},
       [](const RenderFeatures& f) { return f.motionBlur == 0; }},
      {"analog 5",
       [](RenderFeatures& f) { f.analogFilter = 5; },
       {"Enabling analog filter feature(0 -> 5)", "[W] <Helvar> : Invalid analog filter setting."},
       [](const RenderFeatures& f) { return f.analogFilter == 0; }},
      {"stereo 3",
       [](RenderFeatures& f) { f.stereoMode = 3; },
       {"Enabling stereo feature(0 -> 3)", "[W] <Helvar> : Invalid stereo mode.",
        "[E] <Helvar> : Anaglyph stereo setting not accepted."},
       [](const RenderFeatures& f) { return f.stereoMode == 0; }},
      {"stereo 1, blur 2",
       [](RenderFeatures& f) {
         // Set in the opposite order to the expected lines: the log follows the order in which
         // SetFeatures handles the fields, blur before stereo.
         f.stereoMode = 1;
         f.motionBlur = 2;
       },
       {"Enabling motion blur feature(0 -> 2)", "Enabling stereo feature(0 -> 1)"},
       [](const RenderFeatures& f) { return f.stereoMode == 1 && f.motionBlur == 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the engine's current record, so only the fields the case changes can differ.
    RenderFeatures features = engine->GetFeatures();
    c.change(features);
    std::vector<std::string> lines;
    {
      LogCapture log;
      engine->SetFeatures(features);
      lines = log.Lines();
    }
    EXPECT_TRUE(InOrder(lines, c.lines));
    // InOrder lets extra lines pass, so the count is what catches a repeated or unrelated change.
    // The last case must give exactly 2, the others 1.
    EXPECT_EQ(Count(lines, "Enabling "), Count(c.lines, "Enabling ")) << "each change logged once";
    EXPECT_TRUE(c.kept(engine->GetFeatures()));

    // The same record again changes nothing and logs no change.
    LogCapture again;
    engine->SetFeatures(engine->GetFeatures());
    // For a refused case this also shows that the rejected value is not tried again.
    EXPECT_EQ(Count(again.Lines(), "Enabling "), 0);
  }
  // The 2 from the second case must have outlasted all the later changes and refusals.
  EXPECT_EQ(engine->samples(), 2u);
  // The engine still draws with what it took.
  EXPECT_TRUE(engine->Render(RenderList{}, false));
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
