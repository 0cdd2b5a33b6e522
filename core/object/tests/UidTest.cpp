/*
 * Checks the conversion between UID text and memory in both directions. Well-formed texts are
 * parsed, dumped as hex byte by byte, compared with what python3 prints for the same text and then
 * turned back into text. Malformed texts must fail and leave a nil id. The first test needs
 * python3 on the path: without it the helper returns an empty string and the comparison fails.
 */
#include "helvar/Uid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cwctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Python's uuid module is the independent judge of the memory layout:
// UUID(text).bytes_le is the GUID layout on a little-endian machine.
std::string PythonBytesLe(const std::string& text) {
  std::string command = "python3 -c \"import uuid,sys; sys.stdout.write(uuid.UUID('" + text +
                        "').bytes_le.hex())\"";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[128];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

std::string Hex(const Helvar::UID& id) {
  std::string out;
  char byte[3];
  for (auto b : id.bytes) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    out += byte;
  }
  return out;
}

// The first three fields are stored with their low byte first, so 00112233-4455-6677 becomes
// 33221100 5544 7766 in the dump; the last eight bytes keep the order of the text.
TEST(Uid, TextToMemoryMatchesPythonUuid) {
  const std::array<std::wstring, 4> texts = {
      L"00112233-4455-6677-8899-AABBCCDDEEFF", L"deadbeef-0001-f00d-8000-0123456789ab",
      L"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", L"7a3c0e55-9d4e-4bde-a2b1-5c6d7e8f9a0b"};
  for (const auto& text : texts) {
    Helvar::UID id;
    ASSERT_TRUE(Helvar::UidFromString(text.c_str(), id));
    std::string narrow(text.begin(), text.end());
    EXPECT_EQ(Hex(id), PythonBytesLe(narrow)) << narrow;
    // Upper case out, whatever the case in.
    std::wstring upper = text;
    for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(Helvar::UidToString(id), upper);
  }
}

TEST(Uid, MalformedTextGivesNilUid) {
  const wchar_t* bad[] = {
      L"",
      L"00112233-4455-6677-8899-AABBCCDDEEF",    // short
      L"00112233-4455-6677-8899-AABBCCDDEEFF0",  // long
      L"{0112233-4455-6677-8899-AABBCCDDEEFF}",
      L"00112233+4455-6677-8899-AABBCCDDEEFF",  // wrong separator
      L"0011223G-4455-6677-8899-AABBCCDDEEFF",  // not hex
      L"00112233-4455-6677-8899-AABBCCDDEE F",
      nullptr,
  };
  for (const wchar_t* text : bad) {
    Helvar::UID id;
    // Fills the id with non-zero bytes, so a nil result shows that the failed parse cleared it.
    std::memset(&id, 0xAB, sizeof id);
    EXPECT_FALSE(Helvar::UidFromString(text, id)) << (text ? text : L"(null)");
    EXPECT_TRUE(Helvar::IsNullUid(id));
  }
}

}  // namespace
