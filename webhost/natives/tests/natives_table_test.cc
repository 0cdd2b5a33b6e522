// The embedded table against the texts the packaged release dumped.
#include "natives/natives_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as stored, with no newline translation. A dump that can't be opened
// fails the test without stopping it and reads as an empty text.
std::string Dumped(const std::string& id) {
  std::ifstream stream(std::string(HLV_NATIVES_DUMP_DIR) + "/" + id + ".js", std::ios::binary);
  EXPECT_TRUE(stream) << id;
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Keyed by id, so the table's own order is lost and a repeated id would keep its last text. Order
// is checked on the array itself.
std::map<std::string, std::string> Table() {
  std::map<std::string, std::string> table;
  for (const NativeSource* entry = kNativeSources; entry->id; ++entry)
    table[std::string(entry->id, entry->id_length)] = std::string(entry->source, entry->source_length);
  return table;
}

TEST(NativesTable, HoldsTheModulesInOrder) {
  std::vector<std::string> ids;
  // The null id ends the walk; there is no separate count.
  for (const NativeSource* entry = kNativeSources; entry->id; ++entry) {
    ids.emplace_back(entry->id, entry->id_length);
    // The right side is read up to its terminating NUL. With a length of 5 for "buffer", the left
    // side would be "buffe" and differ.
    EXPECT_EQ(ids.back(), entry->id) << "the length must cover the whole id";
  }
  // Comparing whole vectors checks order, number and spelling at once, so a module added to the
  // table must also be added here at its place.
  EXPECT_EQ(ids, (std::vector<std::string>{
                     "assert", "buffer", "constants", "events", "fs", "module", "os", "path",
                     "process", "punycode", "querystring", "string_decoder", "timers", "url",
                     "util", "vm", "internal/cluster", "internal/freelist", "internal/module",
                     "internal/util"}));
}

TEST(NativesTable, UnchangedModulesAreTheDumpedTexts) {
  std::map<std::string, std::string> table = Table();
  // These fifteen ids and the five of the next test make up the twenty of the order test. An id
  // absent from the table reads as an empty text through operator[], so it shows up as size 0.
  for (const char* id : {"assert", "constants", "events", "os", "path", "process", "punycode",
                         "querystring", "string_decoder", "url", "vm", "internal/cluster",
                         "internal/freelist", "internal/module", "internal/util"}) {
    // Compared as a whole but reported by length first: a diff of 20 KB
    // texts tells nothing.
    ASSERT_EQ(table[id].size(), Dumped(id).size()) << id;
    EXPECT_TRUE(table[id] == Dumped(id)) << id;
  }
}

TEST(NativesTable, ChangedModulesStartWithTheirModifiedLine) {
  std::map<std::string, std::string> table = Table();
  const std::map<std::string, std::string> first_lines = {
      {"buffer", "// MODIFIED: low level replacement\n"},
      {"fs", "// MODIFIED: comment out some lines\n"},
      {"module", "// MODIFIED: change searching path for global modules #456\n"},
      {"timers", "// MODIFIED: use browser implementation\n"},
      {"util", "// MODIFIED: binding.isXXX() js side implementations\n"},
  };
  for (const auto& [id, line] : first_lines) {
    EXPECT_EQ(table[id].substr(0, line.size()), line) << id;
    // Looks past the marker line: a text that only gained the marker and otherwise equals the dump
    // fails here.
    EXPECT_NE(table[id].substr(line.size()), Dumped(id)) << id << " must carry changes";
  }
}

// A plain text search of the buffer module: the first three patterns must be absent, the prototype
// link to BufferWrap present.
TEST(NativesTable, BufferReachesBytesOnlyThroughTheWrap) {
  const std::string buffer = Table()["buffer"];
  EXPECT_EQ(buffer.find("this["), std::string::npos);
  EXPECT_EQ(buffer.find("b[i]"), std::string::npos);
  EXPECT_EQ(buffer.find("new Uint8Array(size)"), std::string::npos);
  EXPECT_NE(buffer.find("Object.setPrototypeOf(Buffer.prototype, BufferWrap.prototype);"),
            std::string::npos);
}

}  // namespace
