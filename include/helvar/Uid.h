#pragma once
// 16-byte identifiers in GUID memory layout.
#include <cstdint>
#include <cstring>
#include <string>

#include "helvar/helvar_export.h"

namespace Helvar {

union UID {
  struct {
    std::uint32_t Data1;  // top byte and second byte: a class id's category
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
  };
  std::uint64_t halves[2];
  std::uint8_t bytes[16];
};
static_assert(sizeof(UID) == 16, "UID keeps the GUID layout");

inline bool operator==(const UID& a, const UID& b) {
  return a.halves[0] == b.halves[0] && a.halves[1] == b.halves[1];
}
inline bool operator!=(const UID& a, const UID& b) { return !(a == b); }
inline bool IsNullUid(const UID& id) { return id.halves[0] == 0 && id.halves[1] == 0; }

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper case, no braces.
HELVAR_EXPORT std::wstring UidToString(const UID& id);

// Strict 8-4-4-4-12 parser (either case, no braces). Text that does not
// parse leaves the nil UID in `out` and returns false.
HELVAR_EXPORT bool UidFromString(const wchar_t* text, UID& out);

}  // namespace Helvar
