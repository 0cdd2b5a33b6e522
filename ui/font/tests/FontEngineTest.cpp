// Engine start: which program fonts and which system font set make the
// engine run, and the log lines the fallback chain writes on the way.
#include <gtest/gtest.h>

#include "FontTestSupport.h"

namespace Helvar::UI::test {
namespace {

struct ProgramFont {
  const char* name;
  const char* source;
};

// One start of the engine: the files laid into the program folder, the fontconfig fixture, and the
// complete log expected from the start, in order.
struct StartCase {
  const char* title;
  std::vector<ProgramFont> programFonts;
  const char* fontSet;
  bool programFolderKnown;
  bool runs;
  std::vector<std::string> log;
};

const std::string START = "[I] <Helvar> : Initializing font engine...";
const std::string DONE = "[I] <Helvar> : Font engine initialized.";
const std::string FAILED = "[E] <Helvar> : Font engine not initialized.";
std::string CannotLoad(const char* file) { return std::string("[W] <Helvar> : Cannot load font '") + file + "'."; }

// A configuration file stands in for a font that exists but cannot be opened as one. It has to be
// a lasting object, because the case below keeps only its c_str().
const std::string NOT_A_FONT = Fixture("fonts-full.conf");

class EngineStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(EngineStartTest, RunsOnlyWithAFallbackFontAndLogsEveryMiss) {
  const StartCase& c = GetParam();
  UseFontSet(c.fontSet);
  TempFolder program;
  for (const ProgramFont& font : c.programFonts) program.Add(font.name, font.source);

  // Capturing begins after the folder is filled and ends with Lines(), so the comparison covers
  // the output of Initial alone and none of Teardown's.
  LogCapture log;
  const bool runs = FontEngine::Initial(c.programFolderKnown ? program.Path() : std::string());
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(FontEngine::INSTANCE != nullptr, c.runs);
  EXPECT_EQ(lines, c.log);
  // Runs after failed starts too. An engine left running would turn the next case's start into the
  // "already initialized" path.
  FontEngine::Teardown();
}

// A miss is logged each time the chain meets it, so names can repeat. In OnlyTheLatinSystemStage
// ZAQUI.ttf is missing and the search goes on through three more misses to the Arial stage; the
// fallback font then walks the same three again. With ZAQUI.ttf present, as in
// ProgramFontAloneIsNotEnough, there is one walk, and its four misses end in failure.
INSTANTIATE_TEST_SUITE_P(
    Chain, EngineStartTest,
    testing::Values(
        StartCase{"ProgramFontThenChineseSystemFont",
                  {{"ZAQUI.ttf", DEJAVU_SERIF}},
                  "fonts-full.conf",
                  true,
                  true,
                  {START, CannotLoad("SourceHanSansSC-Regular.otf"), DONE}},
        StartCase{"ProgramFallbackFontServesBoth",
                  {{"SourceHanSansSC-Regular.otf", DEJAVU_SERIF}},
                  "fonts-empty.conf",
                  true,
                  true,
                  {START, CannotLoad("ZAQUI.ttf"), DONE}},
        StartCase{"OnlyTheLatinSystemStage",
                  {},
                  "fonts-dejavu.conf",
                  true,
                  true,
                  {START, CannotLoad("ZAQUI.ttf"), CannotLoad("SourceHanSansSC-Regular.otf"),
                   CannotLoad("msyh.ttc"), CannotLoad("simhei.ttf"), CannotLoad("SourceHanSansSC-Regular.otf"),
                   CannotLoad("msyh.ttc"), CannotLoad("simhei.ttf"), DONE}},
        StartCase{"ProgramFontAloneIsNotEnough",
                  {{"ZAQUI.ttf", DEJAVU_SANS}},
                  "fonts-empty.conf",
                  true,
                  false,
                  {START, CannotLoad("SourceHanSansSC-Regular.otf"), CannotLoad("msyh.ttc"),
                   CannotLoad("simhei.ttf"), CannotLoad("ARIAL.TTF"), FAILED}},
        StartCase{"UnknownProgramFolder",
                  {{"ZAQUI.ttf", DEJAVU_SANS}},
                  "fonts-full.conf",
                  false,
                  true,
                  {START, CannotLoad("ZAQUI.ttf"), CannotLoad("SourceHanSansSC-Regular.otf"),
                   CannotLoad("SourceHanSansSC-Regular.otf"), DONE}},
        StartCase{"ProgramFontThatIsNotAFont",
                  {{"ZAQUI.ttf", NOT_A_FONT.c_str()}},
                  "fonts-full.conf",
                  true,
                  true,
                  {START, CannotLoad("ZAQUI.ttf"), CannotLoad("SourceHanSansSC-Regular.otf"),
                   CannotLoad("SourceHanSansSC-Regular.otf"), DONE}}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.title); });

// Which face each engine font number opens once the engine runs.
struct FaceCase {
  // Passed to FreeType as the FTC_FaceID pointer value itself; it is a number, not an address.
  std::intptr_t id;
  const char* family;  // null: the requester refuses the number
};

class EngineFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(EngineFaceTest, NumberOpensItsFace) {
  UseFontSet("fonts-full.conf");
  TempFolder program;
  // No SourceHanSansSC-Regular.otf is added, so number 100 has to come from a system stage.
  program.Add("ZAQUI.ttf", DEJAVU_SERIF);
  EngineRun engine(program.Path());
  ASSERT_TRUE(engine.Running());

  FT_Face face = nullptr;
  const FT_Error error = FTC_Manager_LookupFace(FontEngine::INSTANCE->cacheManager,
                                                reinterpret_cast<FTC_FaceID>(GetParam().id), &face);
  // A refused number leaves no face to look at, so the test ends before reading its name.
  if (!GetParam().family) {
    EXPECT_NE(error, 0);
    return;
  }
  ASSERT_EQ(error, 0);
  EXPECT_STREQ(face->family_name, GetParam().family);
}

// Numbers 1 to 3 open the program font. Number 100 gets WenQuanYi Micro Hei, the third family
// accepted by the msyh.ttc stage. 4, 5 and 99 are gaps between the valid numbers and must be
// refused.
INSTANTIATE_TEST_SUITE_P(Numbers, EngineFaceTest,
                         testing::Values(FaceCase{1, "DejaVu Serif"}, FaceCase{2, "DejaVu Serif"},
                                         FaceCase{3, "DejaVu Serif"}, FaceCase{100, "WenQuanYi Micro Hei"},
                                         FaceCase{5, nullptr}, FaceCase{4, nullptr}, FaceCase{99, nullptr}));

// A second start reports success, since an engine is running, but only logs a warning and leaves
// the instance as it was.
TEST(EngineLifeTest, SecondStartKeepsTheRunningEngine) {
  UseFontSet("fonts-full.conf");
  TempFolder program;
  EngineRun engine(program.Path());
  FontEngine* first = FontEngine::INSTANCE;
  // Without this check the last comparison would also pass with two null pointers.
  ASSERT_TRUE(first);
  LogCapture log;
  EXPECT_TRUE(FontEngine::Initial(program.Path()));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{START, "[W] <Helvar> : Font engine already initialized."}));
  EXPECT_EQ(FontEngine::INSTANCE, first);
}

// The program folder stays empty throughout, so the change of font set alone decides between
// failure and success.
TEST(EngineLifeTest, FailedStartCanBeTriedAgain) {
  UseFontSet("fonts-empty.conf");
  TempFolder program;
  {
    // The block ends this capture before the next one opens, as gtest allows a single stdout
    // capture at a time.
    LogCapture quiet;
    EXPECT_FALSE(FontEngine::Initial(program.Path()));
  }
  UseFontSet("fonts-dejavu.conf");
  // Declared before the engine so that it is destroyed after it and also swallows the output of
  // the teardown.
  LogCapture quiet;
  EngineRun engine(program.Path());
  EXPECT_TRUE(engine.Running());
}

}  // namespace
}  // namespace Helvar::UI::test
