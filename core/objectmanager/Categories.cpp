// Where a class id lives and what its category is called, both from the
// id's first field.
#include "helvar/ObjectManager.h"

namespace Helvar {

// Gives the index of the list in lists_ that holds the class, from 0 to 11. With a zero top byte
// the next fields decide: 0x00050180 is masked to 0x00050100 and gives 1. Top bytes 1 to 7 give 4
// to 10, and higher ones share 11.
int ObjectManager::CategoryOf(const UID& classId) {
  const std::uint32_t top = classId.Data1 >> 24;
  if (top == 0) {
    switch (classId.Data1 & 0xFFFFFF00u) {
      case 0x00050100u: return 1;
      case 0x00050200u: return 2;
      case 0x00050300u: return 3;
      default: return 0;
    }
  }
  return top <= 7 ? static_cast<int>(top) + 3 : 11;
}

const wchar_t* ObjectManager::CategoryName(const UID& classId) {
  // The table starts at top byte 1, hence the minus one below: 0x03000000 reads index 2, Network.
  static const wchar_t* const BY_TOP_BYTE[] = {L"System",  L"Security", L"Network", L"Desktop",
                                               L"Graphic", L"Video",    L"Audio"};
  const std::uint32_t top = classId.Data1 >> 24;
  if (top >= 1 && top <= 7) return BY_TOP_BYTE[top - 1];
  if (top != 0) return L"ETC";
  switch (classId.Data1 & 0xFFFF0000u) {
    case 0x00010000u: return L"Core.Common";
    case 0x00030000u: return L"Core.System";
    case 0x00070000u: return L"Core.Plugin";
    case 0x00050000u:
      switch (classId.Data1 & 0xFFFFFF00u) {
        case 0x00050100u: return L"Core.UI.View";
        case 0x00050200u: return L"Core.UI.Control";
        case 0x00050300u: return L"Core.UI.Theme";
        default: return L"Core.UI";
      }
    default: return L"Core";
  }
}

}  // namespace Helvar
