/*
 * Turns a stage's family list into one face of an installed font file. The families and the
 * optional language form a fontconfig pattern, which is completed by substitution and then
 * matched; the match counts only when one of its own family names is on the stage's list. A
 * failure at any step up to the file path gives an empty result.
 */
#include "SystemFaces.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace Helvar::UI {

const std::array<SystemStage, 3> SYSTEM_STAGES = {{
    {L"msyh.ttc", {"Microsoft YaHei", "Noto Sans CJK SC", "WenQuanYi Micro Hei"}, "zh-cn"},
    {L"simhei.ttf", {"SimHei", "WenQuanYi Zen Hei", "Noto Sans CJK SC"}, nullptr},
    {L"ARIAL.TTF", {"Arial", "Liberation Sans", "DejaVu Sans"}, nullptr},
}};

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// A match lists every family name of the face (English and localised).
bool HasListedFamily(const FcPattern* match, const SystemStage& stage) {
  FcChar8* family = nullptr;
  // Goes through the names by index until fontconfig has no more, so a face whose first name is
  // localised can still be accepted by a later one.
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
    for (const char* wanted : stage.families)
      if (wanted && strcasecmp(reinterpret_cast<const char*>(family), wanted) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<FaceLocation> ResolveSystemFace(FcConfig* config, const SystemStage& stage) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  for (const char* family : stage.families)
    if (family) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (stage.language)
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(stage.language));
  // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
  // rules first, then the defaults for what is still unset.
  if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match || !HasListedFamily(match.get(), stage)) return std::nullopt;

  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  // The file string belongs to `match`, so it is copied into the result before `match` is
  // destroyed.
  return FaceLocation{reinterpret_cast<const char*>(file), index};
}

}  // namespace Helvar::UI
