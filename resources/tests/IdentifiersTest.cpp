/*
 * Checks the identifiers by expanding Identifiers.def again, so an entry added there is covered
 * without a change to AllIds. One test compares the listed ids with the null id and with one
 * another, the other checks the high bits of Data1 for a chosen set of classes.
 */
#include "helvar/Identifiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Named {
  const char* name;
  const Helvar::UID* id;
};

std::vector<Named> AllIds() {
  std::vector<Named> all;
#define HLV_DEFINE_ID(name, ...) all.push_back({#name, &name});
#include "helvar/Identifiers.def"
#undef HLV_DEFINE_ID
  return all;
}

TEST(Identifiers, NullIsZeroAndEveryIdIsDistinct) {
  EXPECT_TRUE(Helvar::IsNullUid(HLV_ID_NULL));
  auto all = AllIds();
  // The loops below would pass on an empty list, so a minimum size comes first.
  ASSERT_GE(all.size(), 40u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_FALSE(Helvar::IsNullUid(*all[i].id)) << all[i].name;
    // Starting at i + 1 compares each pair once and no id with itself.
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_NE(*all[i].id, *all[j].id) << all[i].name << " vs " << all[j].name;
  }
}

TEST(Identifiers, ClassIdsCarryTheirCategory) {
  struct Expect {
    const Helvar::UID* id;
    std::uint32_t prefix;  // Data1 & 0xFFFFFF00, or 0xFFFF0000-masked below
    std::uint32_t mask;
  } table[] = {
      {&HLV_ID_CView, 0x00050100, 0xFFFFFF00},      {&HLV_ID_CButtonCtrl, 0x00050200, 0xFFFFFF00},
      {&HLV_ID_CTheme, 0x00050300, 0xFFFFFF00},     {&HLV_ID_CCanvas, 0x00050000, 0xFFFF0000},
      {&HLV_ID_CFont, 0x00050000, 0xFFFF0000},      {&HLV_ID_CAnimator, 0x00050000, 0xFFFF0000},
      {&HLV_ID_CWindow, 0x00050000, 0xFFFF0000},    {&HLV_ID_CDataSource, 0x00030000, 0xFFFF0000},
      {&HLV_ID_CActionFilter, 0x00010000, 0xFFFF0000}, {&HLV_ID_CActionListener, 0x00010000, 0xFFFF0000},
      {&HLV_ID_CPlugin, 0x00070000, 0xFFFF0000},
  };
  for (const auto& e : table) EXPECT_EQ(e.id->Data1 & e.mask, e.prefix) << std::hex << e.id->Data1;
  // Plain "Core.UI" classes must stay out of the View/Control/Theme lists.
  for (const auto* id : {&HLV_ID_CCanvas, &HLV_ID_CFont, &HLV_ID_CAnimator, &HLV_ID_CWindow}) {
    // The 0xFFFF0000 mask above would let 0x00050100 through as 0x00050000, so the next byte is
    // checked too.
    std::uint32_t sub = id->Data1 & 0xFFFFFF00;
    EXPECT_TRUE(sub != 0x00050100 && sub != 0x00050200 && sub != 0x00050300) << std::hex << id->Data1;
  }
}

}  // namespace
