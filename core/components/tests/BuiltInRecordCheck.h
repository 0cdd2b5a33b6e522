#pragma once
// What every built-in component's record says: the core's SDK version,
// version 1.0.0.0, its class and object ids, its name, and
// "Helvar <name> Component".
#include <gtest/gtest.h>

#include <string>

#include "helvar/Unknown.h"

namespace Helvar {

inline void ExpectBuiltInRecord(const OBJECT_INFO& info, const UID& classId, const UID& objectId,
                                const std::wstring& name) {
  EXPECT_TRUE(info.classId == classId) << "class id of " << std::string(name.begin(), name.end());
  EXPECT_TRUE(info.objectId == objectId) << "object id of " << std::string(name.begin(), name.end());
  EXPECT_EQ(CompareVersion(info.sdk, VERSION{0, 2, 1, 44200}), 0);
  EXPECT_EQ(CompareVersion(info.version, VERSION{1, 0, 0, 0}), 0);
  EXPECT_EQ(std::wstring(info.name), name);
  EXPECT_EQ(std::wstring(info.description), L"Helvar " + name + L" Component");
  EXPECT_EQ(info.reserved, nullptr);
}

}  // namespace Helvar
