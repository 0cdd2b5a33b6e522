// The system stages against fixture font sets: a stage resolves to the face
// fontconfig names, at the index it names, and only for a listed family.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <optional>

#include "FontTestSupport.h"

namespace Helvar::UI::test {
namespace {

struct StageCase {
  const char* title;
  const char* fontSet;
  SystemStage stage;
  std::optional<FaceLocation> expected;
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.title; }

class SystemStageTest : public testing::TestWithParam<StageCase> {};

TEST_P(SystemStageTest, ResolvesToTheListedFamily) {
  UseFontSet(GetParam().fontSet);
  const std::optional<FaceLocation> found = ResolveSystemFace(nullptr, GetParam().stage);
  ASSERT_EQ(found.has_value(), GetParam().expected.has_value()) << (found ? found->path : "");
  if (found) {
    EXPECT_EQ(found->path, GetParam().expected->path);
    EXPECT_EQ(found->index, GetParam().expected->index);
  }
}

const SystemStage& Stage(const wchar_t* fileName) {
  for (const SystemStage& stage : SYSTEM_STAGES)
    if (std::wstring(stage.fileName) == fileName) return stage;
  throw std::logic_error("no such stage");
}

INSTANTIATE_TEST_SUITE_P(
    FontSets, SystemStageTest,
    testing::Values(
        StageCase{"YaHeiBecomesMicroHei", "fonts-full.conf", Stage(L"msyh.ttc"), FaceLocation{WQY_MICROHEI, 0}},
        StageCase{"SimHeiBecomesZenHei", "fonts-full.conf", Stage(L"simhei.ttf"), FaceLocation{WQY_ZENHEI, 0}},
        StageCase{"ArialBecomesLiberation", "fonts-full.conf", Stage(L"ARIAL.TTF"),
                  FaceLocation{LIBERATION_SANS, 0}},
        StageCase{"YaHeiWithoutChineseFonts", "fonts-dejavu.conf", Stage(L"msyh.ttc"), std::nullopt},
        StageCase{"SimHeiWithoutChineseFonts", "fonts-dejavu.conf", Stage(L"simhei.ttf"), std::nullopt},
        StageCase{"ArialBecomesDejaVu", "fonts-dejavu.conf", Stage(L"ARIAL.TTF"),
                  FaceLocation{DEJAVU_SANS, 0}},
        StageCase{"NothingInstalled", "fonts-empty.conf", Stage(L"ARIAL.TTF"), std::nullopt},
        // A collection's later face is opened at its own index.
        StageCase{"FaceInsideACollection", "fonts-full.conf",
                  SystemStage{L"sharp", {"WenQuanYi Zen Hei Sharp", nullptr, nullptr}, nullptr},
                  FaceLocation{WQY_ZENHEI, 2}},
        // fontconfig answers an unknown family with a default font: refused.
        StageCase{"SubstituteIsRefused", "fonts-full.conf",
                  SystemStage{L"none", {"No Such Family", nullptr, nullptr}, nullptr}, std::nullopt}),
    [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace Helvar::UI::test
