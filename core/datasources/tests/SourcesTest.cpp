/*
 * Drives the seven sources of a collection through their public interfaces and compares the
 * answers with known figures. Each Collection test gets a new collection rooted in a folder of
 * fixture files, so os-release, cpuinfo and the power supplies can be made up, while facts of the
 * running machine are checked against commands such as uname, date, free and df. A test usually
 * picks a source with Data, calls Update and reads the result through Text or Number. TearDown
 * then expects the last reference to go, which makes a leaked one fail the test that leaked it.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "../DataCollection.h"
#include "platform/sysinfo/tests/FixtureFolder.h"
#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"

namespace fs = std::filesystem;

namespace Helvar::datasources {
namespace {

// Positions to pass to GetData; SourcesInOrderShareOneCount checks the same order by name.
enum Source : std::uint32_t { kSystem, kCore, kCpu, kRam, kDisk, kPower, kMisc };

using hlv::testing::CommandOutput;

// Asks for the size in bytes, reads that much and drops the terminator, so a three-letter text is
// read as four characters and returned as three. An answer of 0 returns early, because pop_back
// needs at least one character.
std::wstring Text(IData& data, std::uint32_t index) {
  std::wstring text(data.GetValue(index, 0, nullptr) / sizeof(wchar_t), L'\0');
  if (text.empty()) return text;
  data.GetValue(index, text.size() * sizeof(wchar_t), text.data());
  text.pop_back();
  return text;
}

// T has to match the width of the item, since the slot must answer exactly sizeof(T): the tests
// use 32 bits for power and core figures and 64 bits for RAM and disk. Passing &IData::GetMaximum
// reads the bound instead of the value.
template <typename T>
T Number(IData& data, std::uint32_t index, std::size_t (IData::*slot)(std::uint32_t, std::size_t, void*) = &IData::GetValue) {
  T value{};
  EXPECT_EQ((data.*slot)(index, sizeof(T), &value), sizeof(T)) << "index " << index;
  return value;
}

// A collection in a folder of fixture files, created through its wrapper so
// the reference counting is the real one.
class Collection : public hlv::testing::FixtureFolder {
 protected:
  void SetUp() override {
    FixtureFolder::SetUp();
    Write("/etc/os-release", "PRETTY_NAME=\"Fixture OS 7 (test)\"\nVERSION_ID=\"7\"\n");
    Write("/proc/cpuinfo", "processor\t: 0\nmodel name\t: Fixture CPU @ 3.00GHz\n");
    // An empty folder means no supplies, whereas a missing one makes the power update fail.
    fs::create_directories(root_ + "/sys/class/power_supply");
    ASSERT_EQ(ObjectT<DataCollection>::Create(&module_, nullptr, HLV_ID_IDataSource,
                                             reinterpret_cast<void**>(&collection_), root_),
              S_OK);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, and then there may be no collection to release.
    if (collection_) {
      EXPECT_EQ(collection_->Release(), 0u);
    }
    fs::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(root_ + path).parent_path());
    std::ofstream(root_ + path) << text;
  }
  // The pointer is borrowed: a test that released it would give away the fixture's own reference.
  IData* Data(std::uint32_t index) {
    IData* data = nullptr;
    EXPECT_EQ(collection_->GetData(index, &data), S_OK);
    data->Release();  // the collection keeps it alive for the test
    return data;
  }

  // Each test has its own context and module, so the object counts start afresh. context_ stands
  // before module_, which holds its address, and so outlives it.
  ModuleContext context_{nullptr, nullptr};
  MODULE module_{{0}, {0}, {0}, &context_};
  IDataSource* collection_ = nullptr;
};

TEST_F(Collection, SourcesInOrderShareOneCount) {
  const wchar_t* names[] = {L"System Data", L"Core Data", L"CPU Usage", L"RAM Usage",
                            L"Hard Disk Usage", L"Power Data", L"Miscellaneous Data"};
  ASSERT_EQ(collection_->GetDataCount(), 7u);
  for (std::uint32_t i = 0; i < 7; ++i) {
    IData* data = nullptr;
    ASSERT_EQ(collection_->GetData(i, &data), S_OK);
    wchar_t name[64];
    data->GetName(64, name);
    EXPECT_STREQ(name, names[i]);
    UID id;
    ASSERT_EQ(data->GetID(&id), S_OK);
    IData* found = nullptr;
    EXPECT_EQ(collection_->FindData(id, &found), S_OK);
    EXPECT_EQ(found, data);
    IDataSource* owner = nullptr;
    EXPECT_EQ(data->GetSource(&owner), S_OK);
    EXPECT_EQ(owner, collection_);
    // Three references beside ours: from GetData, FindData and GetSource.
    EXPECT_EQ(owner->Release(), 3u);
    EXPECT_EQ(found->Release(), 2u);
    // Only the fixture's reference is left, so the next round starts from the same count.
    EXPECT_EQ(data->Release(), 1u);
  }
  // The odd address is never followed; only the results of the failing calls are checked.
  IData* data = reinterpret_cast<IData*>(0x1);
  EXPECT_EQ(collection_->GetData(7, &data), E_INVALIDARG);
  EXPECT_EQ(collection_->GetData(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(collection_->FindData(HLV_ID_NULL, &data), E_FAIL);
  UID id;
  EXPECT_EQ(collection_->GetID(&id), S_OK);
  EXPECT_EQ(id, HLV_ID_ODataSource);
  // The seven sources add nothing here, because they pass their counting on to the collection.
  EXPECT_EQ(context_.ReferenceCount(HLV_ID_ODataSource), 1);
}

// One text slot: n characters into buf.
using TextSlot = std::function<std::size_t(std::size_t, wchar_t*)>;

// The character protocol on one slot: a null buffer asks for length + 1; n = 0
// writes nothing; n = 1, len and len + 1 cut or copy the text and always
// terminate it; nothing is ever written at buf[n]. A slot without text
// answers 0 to everything and writes nothing.
void ExpectTextProtocol(const TextSlot& slot, const std::string& label) {
  // The label goes into every failure below, which matters because this one function checks many
  // slots.
  SCOPED_TRACE(label);
  const std::size_t query = slot(0, nullptr);
  std::vector<wchar_t> whole(query + 1, L'#');
  const std::size_t length = query == 0 ? 0 : slot(query, whole.data());
  // The '#' filling shows whether a slot without text wrote anything.
  if (query == 0) {
    EXPECT_EQ(slot(8, whole.data()), 0u);
    EXPECT_EQ(whole[0], L'#');
    return;
  }
  // The query counts the terminator and the copy does not. The check is fatal because the cases
  // below are built from length.
  ASSERT_EQ(length + 1, query);
  const std::wstring text(whole.data(), length);
  EXPECT_EQ(whole[length], L'\0');
  EXPECT_EQ(text.find(L'\0'), std::wstring::npos);
  struct Case {
    std::size_t n;
    std::size_t result;
    std::size_t kept;  // characters of the text before the terminator
  };
  // For "abc" the cases are n = 0, 1, 3 and 4 with the results 0, 1, 3 and 3. The last two answer
  // alike, but n = 3 keeps only "ab" while n = 4 keeps the whole text.
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {length, length, length - 1}, {length + 1, length, length}};
  for (const Case& c : cases) {
    // Two places more than n are filled with '#', so buffer[n] exists and a write past the end
    // shows up there.
    std::vector<wchar_t> buffer(c.n + 2, L'#');
    EXPECT_EQ(slot(c.n, buffer.data()), c.result) << "n = " << c.n;
    if (c.n == 0) {
      EXPECT_EQ(buffer[0], L'#');
      continue;
    }
    EXPECT_EQ(std::wstring(buffer.data(), c.kept), text.substr(0, c.kept)) << "n = " << c.n;
    EXPECT_EQ(buffer[c.kept], L'\0') << "n = " << c.n;
    EXPECT_EQ(buffer[c.n], L'#') << "wrote past n = " << c.n;
  }
}

// Every text slot of the collection and of every item of every source.
TEST_F(Collection, EveryTextSlotFollowsTheCharacterProtocol) {
  ExpectTextProtocol([&](std::size_t n, wchar_t* buf) { return collection_->GetName(n, buf); }, "collection name");
  ExpectTextProtocol([&](std::size_t n, wchar_t* buf) { return collection_->GetDescription(n, buf); },
                     "collection description");
  using ItemSlot = std::size_t (IData::*)(std::uint32_t, std::size_t, wchar_t*);
  // Pointers to members let one loop run the same check over three slots of equal signature.
  const std::pair<ItemSlot, const char*> itemSlots[] = {
      {&IData::GetItemName, "item name"}, {&IData::GetUnit, "unit"}, {&IData::GetParamHelp, "parameter help"}};
  for (std::uint32_t s = 0; s < 7; ++s) {
    IData* data = Data(s);
    const std::string source = "source " + std::to_string(s) + " ";
    // ExpectTextProtocol accepts a slot without text, so the presence of a name needs its own
    // check.
    ASSERT_GT(data->GetName(0, nullptr), 1u);
    ExpectTextProtocol([&](std::size_t n, wchar_t* buf) { return data->GetName(n, buf); }, source + "name");
    ExpectTextProtocol([&](std::size_t n, wchar_t* buf) { return data->GetDescription(n, buf); },
                       source + "description");
    // The loop goes one past the last item on purpose: a bad index has to behave like a slot
    // without text.
    for (std::uint32_t item = 0; item <= data->GetCount(); ++item) {
      for (const auto& [slot, what] : itemSlots) {
        ExpectTextProtocol([&](std::size_t n, wchar_t* buf) { return (data->*slot)(item, n, buf); },
                           source + what + " " + std::to_string(item));
      }
      if (item < data->GetCount()) {
        EXPECT_GT(data->GetItemName(item, 0, nullptr), 1u) << source << item;
      }
    }
  }
}

// Bad indices answer the documented failures in every source.
TEST_F(Collection, BadIndicesOfEverySource) {
  // One result per source, in collection order; the CPU source, third in the list, answers a bad
  // index with E_FAIL.
  const HLVRESULT updates[] = {E_INVALIDARG, E_INVALIDARG, E_FAIL,      E_INVALIDARG,
                               E_INVALIDARG, E_INVALIDARG, E_INVALIDARG};
  for (std::uint32_t s = 0; s < 7; ++s) {
    IData* data = Data(s);
    // The count itself is the first index past the end.
    const std::uint32_t bad = data->GetCount();
    SCOPED_TRACE(s);
    EXPECT_EQ(data->GetValueType(bad), 0xFFFFFFFFu);
    EXPECT_EQ(data->GetItemID(bad), 0xFFFFFFFFu);
    EXPECT_EQ(data->GetItemIndex(bad), 0xFFFFFFFFu);
    EXPECT_EQ(data->GetItemIndex(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(data->GetInterval(bad), 0xFFFFFFFFu);
    EXPECT_EQ(data->SetEventHandler(nullptr), E_NOTIMPL);
    EXPECT_EQ(data->GetReserved(), 1u);
    EXPECT_EQ(data->GetUnitList(bad, 0, nullptr), 0u);
    // Eight bytes are enough for the 32-bit and 64-bit items, so an answer of 0 comes from the
    // index and not from a short buffer.
    std::uint64_t value = 0;
    EXPECT_EQ(data->GetValue(bad, sizeof value, &value), 0u);
    EXPECT_EQ(data->GetMaximum(bad, sizeof value, &value), 0u);
    EXPECT_EQ(data->GetMinimum(bad, sizeof value, &value), 0u);
    EXPECT_EQ(data->Update(bad, nullptr), updates[s]);
    for (std::uint32_t item = 0; item < data->GetCount(); ++item) {
      EXPECT_EQ(data->GetItemID(item), item);
      EXPECT_EQ(data->GetItemIndex(item), item);
      EXPECT_EQ(data->GetExtraText(item, 1, nullptr, 0, nullptr), 0u);
      EXPECT_EQ(data->GetExtraText(item, 2, nullptr, 0, nullptr), 0u);
    }
  }
}

// Covers near misses as well as good units: "kb" and "mb" differ only in case, "GB" belongs to the
// disk table but not to the RAM table, and "KB" is refused by a disk item that has no choice of
// unit. The last two cases get E_FAIL, the answer of SourceBase's default SetParam.
TEST_F(Collection, UnitsAreExactTexts) {
  struct Case {
    Source source;
    std::uint32_t item;
    const wchar_t* unit;
    HLVRESULT result;
  } cases[] = {
      {kDisk, 0, L"GB", S_OK},   {kDisk, 0, L"kb", E_INVALIDARG}, {kDisk, 1, L"KB", E_INVALIDARG},
      {kRam, 2, L"MB", S_OK},    {kRam, 0, L"GB", E_INVALIDARG},  {kRam, 1, L"mb", E_INVALIDARG},
      {kPower, 2, L"Day", S_OK}, {kPower, 0, L"%", E_INVALIDARG}, {kCpu, 1, L"\u00B5s", S_OK},
      {kCpu, 0, L"us", E_INVALIDARG}, {kMisc, 0, L"%", E_FAIL},   {kCore, 0, L"%", E_FAIL},
  };
  for (const auto& c : cases) {
    IData* data = Data(c.source);
    EXPECT_EQ(data->SetParam(c.item, c.unit), c.result) << c.source << " " << c.item;
    // An accepted unit must read back as the same text.
    if (c.result == S_OK) {
      wchar_t unit[8];
      data->GetUnit(c.item, 8, unit);
      EXPECT_STREQ(unit, c.unit);
    }
  }
  wchar_t list[32];
  EXPECT_EQ(Data(kPower)->GetUnitList(2, 0, nullptr), 18u);  // "%","Sec","Min","Hr","Day", each ended, + closing zero
  // The five texts take 2 + 4 + 4 + 3 + 4 characters with their zeros, and the closing zero makes
  // 18.
  EXPECT_EQ(Data(kPower)->GetUnitList(2, 32, list), 18u);
  // Both lengths are given because a string built from the bare pointer would stop after "%".
  EXPECT_EQ(std::wstring(list, 18), std::wstring(L"%\0Sec\0Min\0Hr\0Day\0\0", 18));
  EXPECT_EQ(Data(kPower)->GetUnitList(0, 32, list), 0u);
}

TEST_F(Collection, PowerThroughFixtureTrees) {
  IData* power = Data(kPower);
  // Replaces the whole tree before each update, so no file of an earlier set can colour the next
  // result.
  auto supply = [&](const std::map<std::string, std::string>& files) {
    fs::remove_all(root_ + "/sys");
    fs::create_directories(root_ + "/sys/class/power_supply");
    for (const auto& [path, text] : files) Write("/sys/class/power_supply/" + path, text);
    ASSERT_EQ(power->Update(0, nullptr), S_OK);
  };
  // The energy figures give the times below: 36000000 / 4000000 is 9 hours left and 72000000 /
  // 4000000 is 18 hours when full. The capacity of 104 tests the limit of 100.
  supply({{"AC/type", "Mains"}, {"AC/online", "0"}, {"BAT0/type", "Battery"}, {"BAT0/status", "Discharging"},
          {"BAT0/capacity", "104"}, {"BAT0/energy_now", "36000000"}, {"BAT0/energy_full", "72000000"},
          {"BAT0/power_now", "4000000"}});
  EXPECT_EQ(Number<std::uint32_t>(*power, 0), 0u);    // AC offline
  EXPECT_EQ(Number<std::uint32_t>(*power, 1), 1u);    // high
  EXPECT_EQ(Number<std::uint32_t>(*power, 2), 100u);  // above full reads 100
  struct UnitCase {
    const wchar_t* unit;
    std::uint32_t value, maximum;
  } units[] = {{L"%", 100, 100}, {L"Sec", 32400, 64800}, {L"Min", 540, 1080}, {L"Hr", 9, 18}, {L"Day", 0, 0}};
  // One reading is shown in every unit, with no update in between. Nine hours are 540 minutes or
  // 32400 seconds, and both 9 and 18 hours come to 0 whole days.
  for (const auto& u : units) {
    ASSERT_EQ(power->SetParam(2, u.unit), S_OK);
    EXPECT_EQ(Number<std::uint32_t>(*power, 2), u.value) << u.unit;
    EXPECT_EQ(Number<std::uint32_t>(*power, 2, &IData::GetMaximum), u.maximum) << u.unit;
  }
  ASSERT_EQ(power->SetParam(2, L"%"), S_OK);
  supply({{"AC/type", "Mains"}, {"AC/online", "1"}});
  EXPECT_EQ(Number<std::uint32_t>(*power, 0), 1u);
  EXPECT_EQ(Number<std::uint32_t>(*power, 1), 128u);  // no system battery
  EXPECT_EQ(Number<std::uint32_t>(*power, 2), 100u);  // unknown (255) reads 100
  fs::remove_all(root_ + "/sys");
  // A valid item with nothing to read answers E_FAIL; an index past the last item answers
  // E_INVALIDARG.
  EXPECT_EQ(power->Update(0, nullptr), E_FAIL);
  EXPECT_EQ(power->Update(3, nullptr), E_INVALIDARG);
}

TEST_F(Collection, SystemItemsFromFixturesAndClocks) {
  IData* system = Data(kSystem);
  // 0xFFFFFFFF refreshes all twelve items; with no param the processor item reads processor 0 and
  // the date and time use their default formats.
  ASSERT_EQ(system->Update(0xFFFFFFFF, nullptr), S_OK);
  EXPECT_EQ(Text(*system, 0), L"Fixture OS 7 (test)");
  // The kernel release comes from the running system and not from the fixture, so the expected
  // text is built from uname.
  std::wstring kernel = wxString::FromUTF8(CommandOutput("uname -r")).ToStdWstring();
  EXPECT_EQ(Text(*system, 1), L"7." + kernel + L" N/A Build " + kernel);
  EXPECT_EQ(Text(*system, 4), L"Fixture CPU @ 3.00GHz");
  EXPECT_EQ(Text(*system, 6), wxString::FromUTF8(CommandOutput("hostname")).ToStdWstring());
  EXPECT_EQ(Text(*system, 7), wxString::FromUTF8(CommandOutput("id -un")).ToStdWstring());
  // Another processor that the fixture does not have leaves the item as it was.
  ASSERT_EQ(system->Update(4, L"3"), S_OK);
  EXPECT_EQ(Text(*system, 4), L"Fixture CPU @ 3.00GHz");

  // A formatted hour can change between the two reads; retry once across it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string before = CommandOutput("date +'%Y-%m-%d %H'");
    ASSERT_EQ(system->Update(9, L"%Y-%m-%d %H"), S_OK);
    std::string after = CommandOutput("date +'%Y-%m-%d %H'");
    // The hour turned between the two commands, so neither text is a sure reference for this
    // attempt.
    if (before != after) continue;
    EXPECT_EQ(Text(*system, 9), wxString::FromUTF8(before).ToStdWstring());
    break;
  }
  ASSERT_EQ(system->Update(8, L"%H:%M:%S"), S_OK);
  EXPECT_EQ(Text(*system, 8), L"00:00:00");  // the date item is today at midnight
  ASSERT_EQ(system->Update(12, nullptr), E_INVALIDARG);
}

// The times are one of each unit, the last millisecond before a full day, whose 999 ms are
// dropped, and a day count that outgrows two digits. The memory sizes stand on both sides of the
// change from MB to GB.
TEST(SystemDataFormat, UptimeAndMemoryTexts) {
  struct {
    std::uint64_t ms;
    const wchar_t* text;
  } uptimes[] = {{0, L"00:00:00:00"}, {90061000, L"01:01:01:01"}, {86399999, L"00:23:59:59"},
                 {100ull * 86400000, L"100:00:00:00"}};
  for (const auto& u : uptimes) EXPECT_EQ(SystemDataSource::FormatUptime(u.ms), u.text);
  EXPECT_EQ(SystemDataSource::FormatMemory(1023ull << 20), L"1023 MB");
  EXPECT_EQ(SystemDataSource::FormatMemory(1024ull << 20), L"1.0 GB");
  EXPECT_EQ(SystemDataSource::FormatMemory(1536ull << 20), L"1.5 GB");
}

TEST_F(Collection, MiscTextAndCoreDataCounters) {
  IData* misc = Data(kMisc);
  EXPECT_EQ(misc->GetValue(0, 0, nullptr), sizeof(wchar_t));  // empty text: just the terminator
  ASSERT_EQ(misc->Update(0, L"Welcome"), S_OK);
  EXPECT_EQ(Text(*misc, 0), L"Welcome");
  EXPECT_EQ(misc->Update(1, L"x"), E_INVALIDARG);

  IData* core = Data(kCore);
  EXPECT_EQ(core->GetValue(0, 4, nullptr), 4u);
  std::uint32_t value = 0;
  // Two bytes cannot hold a 32-bit counter, so nothing is copied, while the null query above still
  // gave the size.
  EXPECT_EQ(core->GetValue(0, 2, &value), 0u);
  // The core's own module: the collection itself is one object it implements.
  const std::int32_t coreObjects = HLV_MODULE.objects.load();
  ASSERT_EQ(core->Update(0xFFFFFFFF, L""), S_OK);
  EXPECT_EQ(Number<std::uint32_t>(*core, 1), static_cast<std::uint32_t>(coreObjects));
  ASSERT_EQ(core->Update(1, L"00000000-0000-0000-0000-000000000000"), S_OK);

  // A plug-in's module, found through the plug-in manager's lookup.
  static ModuleContext pluginContext{nullptr, nullptr};
  // Static, so that the lookup lambda below can use the module and its id without capturing
  // anything.
  static MODULE pluginModule{{3}, {2}, {1}, &pluginContext};
  static const UID pluginId = {{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}}};
  static const UID idA = {{1, 0, 0, {}}}, idB = {{2, 0, 0, {}}};
  pluginContext.Register(idA, 1);
  pluginContext.Register(idB, -1);  // negative counts are not counted
  ModuleContext::TraceObject(&pluginModule, idA, 2);
  ModuleContext::TraceObject(&pluginModule, idB, 1);
  const std::wstring pluginText = UidToString(pluginId);
  EXPECT_EQ(core->Update(0xFFFFFFFF, pluginText.c_str()), E_FAIL);  // no plug-in manager yet
  // The lookup is set on the class and not on one collection, so it has to be taken back before
  // the test ends.
  CoreDataSource::SetPluginModuleLookup([](const UID& id) -> MODULE* {
    return id == pluginId ? &pluginModule : nullptr;
  });
  ASSERT_EQ(core->Update(0xFFFFFFFF, pluginText.c_str()), S_OK);
  // One figure for each of the items 0 to 5, all filled by the single update above.
  const std::uint32_t expected[] = {1, 3, 1, 2, 3, 2};
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Number<std::uint32_t>(*core, i), expected[i]) << i;
  // Listed but never initialised: the lookup finds no module.
  EXPECT_EQ(core->Update(0, L"99999999-2222-3333-0102-030405060708"), E_FAIL);
  EXPECT_EQ(core->Update(0, L"not an id"), E_FAIL);
  EXPECT_EQ(core->Update(6, L""), E_INVALIDARG);
  CoreDataSource::SetPluginModuleLookup(nullptr);
  // Takes back the 2 and 1 references traced above, since the static context outlives this test.
  ModuleContext::TraceObject(&pluginModule, idA, -2);
  ModuleContext::TraceObject(&pluginModule, idB, -1);
}

TEST_F(Collection, PhysicalMemoryShareAgreesWithFree) {
  IData* ram = Data(kRam);
  ASSERT_EQ(ram->Update(0, nullptr), S_OK);
  std::uint64_t ours = Number<std::uint64_t>(*ram, 0);
  unsigned long long total = 0, available = 0;
  // The awk command picks the total and available columns of the "Mem:" row, in bytes.
  ASSERT_EQ(std::sscanf(CommandOutput("free -b | awk '/^Mem:/ {print $2, $7}'").c_str(), "%llu %llu", &total, &available), 2);
  double theirs = 100.0 * available / total;
  std::printf("available physical memory: ours %llu %%, free -b %.1f %%\n", static_cast<unsigned long long>(ours), theirs);
  // The two figures cannot match exactly: ours is a whole percentage, and free runs a little
  // later, when memory use may have changed.
  EXPECT_NEAR(static_cast<double>(ours), theirs, 2.0);
  EXPECT_EQ(Number<std::uint64_t>(*ram, 0, &IData::GetMaximum), 100u);
  // Page file "%" with no swap has no value rather than a division by zero.
  ASSERT_EQ(ram->Update(2, nullptr), S_OK);
  // Stays 0 if the line cannot be parsed. The test then expects no value, as on a machine without
  // swap; otherwise it expects the 8 bytes of a 64-bit figure.
  unsigned long long swapTotal = 0;
  std::sscanf(CommandOutput("free -b | awk '/^Swap:/ {print $2}'").c_str(), "%llu", &swapTotal);
  std::uint64_t value = 0;
  EXPECT_EQ(ram->GetValue(2, 8, &value), swapTotal == 0 ? 0u : 8u);
}

TEST_F(Collection, DiskSpaceOfAFreshTmpfs) {
  IData* disk = Data(kDisk);
  std::uint64_t value = 0;
  // This has to come before the first update, which would fill in the total.
  EXPECT_EQ(disk->GetValue(0, 8, &value), 0u);  // no total yet: no percentage
  hlv::testing::ScopedTmpfs tmpfs("3m");
  // The skip leaves the test at once, so without the mount only the check above has run.
  if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::wstring path = wxString::FromUTF8(tmpfs.Path()).ToStdWstring();
  // The temporary stream is closed at the end of the statement, so the 1.5 MB are written before
  // the update; half of the 3 MB mount stays free.
  std::ofstream(tmpfs.Path() + "/half") << std::string(1536 * 1024, 'x');
  EXPECT_EQ(disk->Update(0, path.c_str()), S_OK);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0), 50u);
  // Exact bytes, beside what df reports for the same mount.
  ASSERT_EQ(disk->SetParam(0, L"B"), S_OK);
  EXPECT_EQ(disk->Update(0, path.c_str()), S_OK);
  unsigned long long size = 0, avail = 0;
  // -B1 makes df count in bytes, and tail drops its heading line.
  const std::string df = CommandOutput("df -B1 --output=size,avail '" + tmpfs.Path() + "' | tail -1");
  ASSERT_EQ(std::sscanf(df.c_str(), "%llu %llu", &size, &avail), 2) << df;
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0), avail);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0, &IData::GetMaximum), size);
  // 3 << 20 is 3145728 bytes; the KB and MB figures below rest on this size.
  EXPECT_EQ(size, 3u << 20);
  ASSERT_EQ(disk->SetParam(0, L"KB"), S_OK);
  EXPECT_EQ(disk->Update(0, path.c_str()), S_OK);
  // KB is unit 2, a shift of 10 bits: 1572864 free bytes become 1536, and the size becomes 3072.
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0), 1536u);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0, &IData::GetMaximum), 3072u);
  ASSERT_EQ(disk->SetParam(0, L"MB"), S_OK);
  EXPECT_EQ(disk->Update(0, path.c_str()), S_OK);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 0), 1u);  // 1.5 MB shifts down to 1
  EXPECT_EQ(disk->Update(1, path.c_str()), S_OK);
  // Item 1 is counted in file system blocks: %f gives the free ones and %b the total.
  std::string statf = CommandOutput("stat -f -c '%f %b' " + tmpfs.Path());
  unsigned long long freeBlocks = 0, blocks = 0;
  ASSERT_EQ(std::sscanf(statf.c_str(), "%llu %llu", &freeBlocks, &blocks), 2);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 1), freeBlocks);
  EXPECT_EQ(Number<std::uint64_t>(*disk, 1, &IData::GetMaximum), blocks);
  // The item is valid but the folder is missing, hence E_FAIL and not E_INVALIDARG.
  EXPECT_EQ(disk->Update(0, L"/no/such/folder"), E_FAIL);
}

}  // namespace
}  // namespace Helvar::datasources
