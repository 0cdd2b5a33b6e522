#pragma once
// The system stages of the fallback chain. Each stage keeps the file name its
// failure is logged under and is answered by fontconfig from a list of
// families that can stand in for that file; a match outside the list does not
// count, because fontconfig always answers with some font.
#include <array>
#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;

namespace Helvar::UI {

// One face of a font file: collections hold several, picked by index.
struct FaceLocation {
  std::string path;  // absolute, UTF-8
  int index = 0;
};

inline bool operator==(const FaceLocation& a, const FaceLocation& b) {
  return a.path == b.path && a.index == b.index;
}

struct SystemStage {
  const wchar_t* fileName;           // named in the failure log line
  std::array<const char*, 3> families;  // accepted families, best first; unused ones null
  const char* language;              // fontconfig language tag, or null
};

// The system stages in fallback order.
extern const std::array<SystemStage, 3> SYSTEM_STAGES;

// Asks fontconfig (`config`, or the current configuration when null) for the
// stage's families; empty unless the match's family is one of them.
std::optional<FaceLocation> ResolveSystemFace(FcConfig* config, const SystemStage& stage);

}  // namespace Helvar::UI
