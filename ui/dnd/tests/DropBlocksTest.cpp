// The data object, the text and file-list blocks read within their size,
// and the nonce that stands for this process's drag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "helvar/ui/DragDrop.h"

namespace {

using namespace Helvar;
using namespace Helvar::UI;

TEST(DragDropData, BlocksAreCopiedOrTakenAndListedInTheOrderOffered) {
  IDataObject* data = CreateDataObject();
  ASSERT_NE(data, nullptr);
  const char item[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The final false leaves the caller's array with the caller: `item` lives on the stack, so the
  // object must copy it and never free it.
  EXPECT_EQ(data->SetData(CLIPFORMAT::LAUNCHER_ITEM, const_cast<char*>(item), sizeof item, false), S_OK);
  // This block comes from malloc because the final true below hands it to the data object. The
  // test does not free it afterwards.
  void* taken = std::malloc(3);
  std::memcpy(taken, "abc", 3);
  EXPECT_EQ(data->SetData(CLIPFORMAT::UNICODETEXT, taken, 3, true), S_OK);
  // An announced format has a place in the list but no block. It is therefore enumerated third
  // below, while QueryGetData answers S_FALSE and GetData fails.
  AnnounceFormat(data, CLIPFORMAT::HDROP);

  EXPECT_EQ(data->QueryGetData(CLIPFORMAT::LAUNCHER_ITEM), S_OK);
  EXPECT_EQ(data->QueryGetData(CLIPFORMAT::HDROP), S_FALSE) << "announced, not given";
  void* block = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(data->GetData(CLIPFORMAT::HDROP, &block, &size), DV_E_FORMATETC);
  ASSERT_EQ(data->GetData(CLIPFORMAT::LAUNCHER_ITEM, &block, &size), S_OK);
  ASSERT_EQ(size, sizeof item);
  EXPECT_EQ(std::memcmp(block, item, size), 0);
  // GetData gives the caller a block to release with std::free.
  std::free(block);

  IEnumFORMATETC* list = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(&list), S_OK);
  FORMATETC formats[4];
  std::uint32_t fetched = 0;
  // Four are asked for although three were offered, so a count of 3 also shows that nothing
  // follows the announced format.
  list->Next(4, formats, &fetched);
  ASSERT_EQ(fetched, 3u);
  EXPECT_EQ(formats[0].cfFormat, CLIPFORMAT::LAUNCHER_ITEM);
  EXPECT_EQ(formats[1].cfFormat, CLIPFORMAT::UNICODETEXT);
  EXPECT_EQ(formats[2].cfFormat, CLIPFORMAT::HDROP);
  list->Release();
  // A remaining count of 0 shows that the enumerator, released just before, left no reference on
  // the data object.
  EXPECT_EQ(data->Release(), 0u);
}

TEST(DragDropData, TextAndFileListsRoundTrip) {
  IDataObject* data = CreateDataObject();
  // The text mixes two-byte characters with a four-byte one beyond the 16-bit range, so a
  // conversion that narrows characters would show up in the comparison.
  const wxString text = wxString::FromUTF8("Grüße, \xF0\x9F\x99\x82 and more");
  wxArrayString paths;
  paths.push_back("/tmp/one file.txt");
  paths.push_back(wxString::FromUTF8("/tmp/zwei \xC3\xBC.png"));
  ASSERT_TRUE(SetTextBlock(data, text));
  ASSERT_TRUE(SetFileDropBlock(data, paths));
  wxString readText;
  wxArrayString readPaths;
  ASSERT_TRUE(ReadText(data, readText));
  ASSERT_TRUE(ReadFiles(data, readPaths));
  EXPECT_EQ(readText, text);
  EXPECT_EQ(readPaths, paths);

  void* block = nullptr;
  std::size_t size = 0;
  ASSERT_EQ(data->GetData(CLIPFORMAT::HDROP, &block, &size), S_OK);
  DROPFILES header;
  std::memcpy(&header, block, sizeof header);
  EXPECT_EQ(header.pFiles, 20u);
  EXPECT_NE(header.fWide, 0);
  // After the 20-byte header comes each name with its zero, then one more zero that ends the list.
  // Here that is 18 + 16 + 1 = 35 characters, or 160 bytes in all with a four-byte wchar_t.
  EXPECT_EQ(size, 20 + (paths[0].length() + 1 + paths[1].length() + 1 + 1) * sizeof(wchar_t));
  std::free(block);
  data->Release();
}

TEST(DragDropData, BlocksAreReadWithinTheirSize) {
  // A wide list whose last name has no zero before the block ends, and a
  // header that points past the block.
  std::vector<std::uint8_t> block(sizeof(DROPFILES));
  // The first field is the offset of the names, directly behind the header, and the last one marks
  // them as wide.
  DROPFILES header{sizeof(DROPFILES), 0, 0, 0, 1};
  std::memcpy(block.data(), &header, sizeof header);
  const std::wstring names = std::wstring(L"/a") + L'\0' + L"/bc";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(names.data());
  // The six characters "/a", zero, "/bc" are copied by size(), which leaves out the string's own
  // terminator. Only the end of the block ends the last name.
  block.insert(block.end(), bytes, bytes + names.size() * sizeof(wchar_t));
  wxArrayString paths;
  ASSERT_TRUE(ReadFileDropBlock(block.data(), block.size(), paths));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1], "/bc");

  header.pFiles = 4096;
  std::memcpy(block.data(), &header, sizeof header);
  EXPECT_FALSE(ReadFileDropBlock(block.data(), block.size(), paths));
  EXPECT_FALSE(ReadFileDropBlock(block.data(), 10, paths)) << "shorter than its header";

  // Single-byte names, as older programs write them.
  std::vector<std::uint8_t> narrow(sizeof(DROPFILES));
  // With the last field 0, the names are read as single bytes.
  header = DROPFILES{sizeof(DROPFILES), 0, 0, 0, 0};
  std::memcpy(narrow.data(), &header, sizeof header);
  // The explicit length of 6 is needed because the literal holds a zero; without it the string
  // would stop after "/x".
  for (char c : std::string("/x\0/yz", 6)) narrow.push_back(static_cast<std::uint8_t>(c));
  ASSERT_TRUE(ReadFileDropBlock(narrow.data(), narrow.size(), paths));
  // `paths` is reused from the reads above, so a count of 2 also shows that names from earlier
  // reads do not pile up.
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], "/x");
  EXPECT_EQ(paths[1], "/yz");

  const wchar_t unended[3] = {L'h', L'i', L'!'};
  wxString text;
  // The size covers two whole characters and one byte of the third. The odd byte must be dropped,
  // and the text must end without any zero in the block.
  ASSERT_TRUE(ReadTextBlock(unended, 2 * sizeof(wchar_t) + 1, text));
  EXPECT_EQ(text, "hi");
}

TEST(DragDropNonce, OnlyTheDragInProgressAnswersItsOwnNonce) {
  IDataObject* source = CreateDataObject();
  const DragNonce first = DragRegistry::Begin(source, 3);
  std::uint32_t allowed = 0;
  // Current gives back both the source and the allowed value that Begin was called with.
  EXPECT_EQ(DragRegistry::Current(&allowed), source);
  EXPECT_EQ(allowed, 3u);
  EXPECT_EQ(DragRegistry::Find(first.data(), first.size()), source);
  DragNonce made_up = first;
  // Flipping a single bit keeps the length right, so only a comparison of the contents can reject
  // this nonce.
  made_up[7] ^= 1;
  EXPECT_EQ(DragRegistry::Find(made_up.data(), made_up.size()), nullptr) << "one bit off";
  EXPECT_EQ(DragRegistry::Find(first.data(), 8), nullptr) << "a short payload";
  EXPECT_EQ(DragRegistry::Find(nullptr, 16), nullptr);

  // The second drag begins without an End for the first, so Begin itself has to replace the
  // running drag.
  const DragNonce second = DragRegistry::Begin(source, 1);
  EXPECT_NE(first, second) << "every drag has a fresh nonce";
  EXPECT_EQ(DragRegistry::Find(first.data(), first.size()), nullptr) << "the last drag's nonce is stale";
  DragRegistry::End();
  EXPECT_EQ(DragRegistry::Find(second.data(), second.size()), nullptr);
  EXPECT_EQ(DragRegistry::Current(), nullptr);
  // Begin ran twice and End once. A count of 0 means that the reference of the replaced drag was
  // released as well.
  EXPECT_EQ(source->Release(), 0u) << "the registry gave its reference back";
}

}  // namespace
