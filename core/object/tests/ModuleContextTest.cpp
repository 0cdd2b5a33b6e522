/*
 * Drives module contexts through their public methods and checks the counts, the row order and the
 * number of heap blocks still alive. The heap is a fake whose switches and block counter are
 * static, so the fixture resets the switches around each test and measures blocks from a starting
 * value. The list rules are a table that runs against both traces through a set of callables.
 * Tests that expect log lines need the level the fixture sets, and start their capture before the
 * call that logs.
 */
#include "helvar/ModuleContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeTraceHeap.h"
#include "StdoutCapture.h"
#include "helvar/Log.h"

namespace {

using Helvar::ModuleContext;
using Helvar::ObjectRefInfo;
using Helvar::UID;

UID MakeId(std::uint32_t data1) {
  UID id{};
  id.Data1 = data1;
  // The ids share this last byte and differ only in Data1.
  id.Data4[7] = 0x5A;
  return id;
}

const UID A = MakeId(0xA), B = MakeId(0xB), C = MakeId(0xC), NEVER = MakeId(0xF);

class ModuleContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Helvar::Log::INSTANCE.SetLogLevel(Helvar::LOG::VERBOSE);
    FakeTraceHeap::present = true;
    FakeTraceHeap::failing = false;
    // The counter runs on across tests, so LiveNodes() compares with its value at this point.
    blocksBefore_ = FakeTraceHeap::blocks.load();
  }
  void TearDown() override {
    FakeTraceHeap::present = true;
    FakeTraceHeap::failing = false;
  }
  int LiveNodes() const { return FakeTraceHeap::blocks.load() - blocksBefore_; }

  int blocksBefore_ = 0;
};

// The register trace (unlocked) and the reference trace (locked) follow one
// set of list rules; every case runs against both.
struct TraceSide {
  const char* name;
  std::function<void(ModuleContext&, const UID&, std::int32_t)> add;
  std::function<void(const ModuleContext&, std::int32_t&, std::int32_t&)> count;
  std::function<void(const ModuleContext&, wxVector<ObjectRefInfo>&)> rows;
};

const TraceSide SIDES[] = {
    {"register", [](ModuleContext& c, const UID& id, std::int32_t d) { c.Register(id, d); },
     [](const ModuleContext& c, std::int32_t& t, std::int32_t& d) { c.RegisterCount(t, d); },
     [](const ModuleContext& c, wxVector<ObjectRefInfo>& r) { c.RegisterStatistics(r); }},
    {"reference", [](ModuleContext& c, const UID& id, std::int32_t d) { c.Reference(id, d); },
     [](const ModuleContext& c, std::int32_t& t, std::int32_t& d) { c.ReferenceCount(t, d); },
     [](const ModuleContext& c, wxVector<ObjectRefInfo>& r) { c.ReferenceStatistics(r); }},
};

struct TraceCase {
  const char* name;
  // Applied in order, each an id with its delta.
  std::vector<std::pair<UID, std::int32_t>> steps;
  std::vector<std::pair<UID, std::int32_t>> rows;  // list order: newest id first
  std::int32_t total;
  std::int32_t distinct;
};

TEST_F(ModuleContextTest, TraceListRules) {
  // New ids go to the head, so in the third case the list is C, B, A after three creations, and
  // releasing B has to join C to A.
  const TraceCase cases[] = {
      {"release before create leaves -1", {{A, -1}}, {{A, -1}}, 0, 0},
      {"the next +1 removes the node", {{A, -1}, {A, +1}}, {}, 0, 0},
      {"a node reaching zero is unlinked from the middle", {{A, 1}, {B, 1}, {C, 1}, {B, -1}}, {{C, 1}, {A, 1}}, 2, 2},
      {"counts ignore zero and negative nodes", {{A, 2}, {B, -1}, {C, 3}, {C, -3}}, {{B, -1}, {A, 2}}, 2, 1},
      {"deltas accumulate", {{A, 5}, {A, -2}, {B, 1}}, {{B, 1}, {A, 3}}, 4, 2},
  };
  for (const TraceSide& side : SIDES) {
    for (const TraceCase& c : cases) {
      SCOPED_TRACE(std::string(side.name) + ": " + c.name);
      {
        // The context lives only in this inner block, so the check after it sees what the
        // destructor freed.
        ModuleContext context(L"/plugins/x", L"/configs/x");
        for (const auto& step : c.steps) side.add(context, step.first, step.second);
        // Starting at -99 shows that both outputs are set, even when the list is empty.
        std::int32_t total = -99, distinct = -99;
        side.count(context, total, distinct);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(distinct, c.distinct);
        wxVector<ObjectRefInfo> rows(1, ObjectRefInfo{NEVER, 77});  // appended to, never cleared
        side.rows(context, rows);
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        EXPECT_EQ(rows[0].count, 77);
        for (size_t i = 0; i < c.rows.size(); ++i) {
          EXPECT_TRUE(rows[i + 1].id == c.rows[i].first) << i;
          EXPECT_EQ(rows[i + 1].count, c.rows[i].second) << i;
        }
        // One live block per row means that a node taken off the list was also freed.
        EXPECT_EQ(LiveNodes(), static_cast<int>(c.rows.size()));
      }
      EXPECT_EQ(LiveNodes(), 0) << "the destructor frees every node";
    }
  }
}

TEST_F(ModuleContextTest, ReferenceCountOfOneId) {
  ModuleContext context(nullptr, nullptr);
  context.Reference(A, 3);
  context.Reference(B, -1);
  EXPECT_EQ(context.ReferenceCount(A), 3);
  // For a single id a negative count is returned as it stands, while the totals leave it out.
  EXPECT_EQ(context.ReferenceCount(B), -1);
  EXPECT_EQ(context.ReferenceCount(NEVER), 0);
  context.Register(C, 1);
  EXPECT_EQ(context.ReferenceCount(C), 0) << "the two traces are separate";
}

TEST_F(ModuleContextTest, KeepsBorrowedFolders) {
  const wchar_t* path = L"/program/Plugins/Clock";
  const wchar_t* config = L"/program/Configs/Clock";
  ModuleContext context(path, config);
  // Compares addresses, not text: the context keeps the caller's pointers, so the strings have to
  // outlive it.
  EXPECT_EQ(context.GetPath(), path);
  EXPECT_EQ(context.GetConfig(), config);
}

TEST_F(ModuleContextTest, WithoutHeapNothingNewIsTraced) {
  ModuleContext context(nullptr, nullptr);
  context.Reference(A, 1);
  FakeTraceHeap::present = false;
  context.Reference(B, 1);
  context.Reference(A, -1);  // reaches zero but cannot be freed: stays
  wxVector<ObjectRefInfo> rows;
  context.ReferenceStatistics(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].id == A);
  EXPECT_EQ(rows[0].count, 0);
  EXPECT_EQ(LiveNodes(), 1);
  FakeTraceHeap::present = true;
  // The node left at zero is found again, goes to 1 and back to 0, and is freed now that the heap
  // is there.
  context.Reference(A, 1);
  context.Reference(A, -1);
  EXPECT_EQ(LiveNodes(), 0);
}

TEST_F(ModuleContextTest, NodeAllocationFailureIsLoggedAndTracesNothing) {
  ModuleContext context(nullptr, nullptr);
  StdoutCapture capture;
  FakeTraceHeap::failing = true;
  context.Reference(A, 1);
  context.Register(B, 1);
  FakeTraceHeap::failing = false;
  // One line from each trace, since Reference and Register share the allocation path.
  EXPECT_EQ(capture.Lines(), std::vector<std::string>(2, "[E] <Helvar> : Cannot create trace node, out of memory."));
  EXPECT_EQ(context.ReferenceCount(A), 0);
  std::int32_t total = 0, distinct = 0;
  context.RegisterCount(total, distinct);
  EXPECT_EQ(distinct, 0);
}

TEST_F(ModuleContextTest, TraceObjectWithoutModuleOrContextWarnsOnce) {
  ModuleContext context(nullptr, nullptr);
  Helvar::MODULE withContext{{0}, {0}, {0}, &context};
  Helvar::MODULE withoutContext{{0}, {0}, {0}, nullptr};
  Helvar::MODULE* const unusable[] = {nullptr, &withoutContext};
  for (Helvar::MODULE* module : unusable) {
    // Lines() ends a capture, so each round needs its own; each unusable module must give exactly
    // one warning.
    StdoutCapture capture;
    ModuleContext::TraceObject(module, A, 1);
    EXPECT_EQ(capture.Lines(),
              std::vector<std::string>{"[W] <Helvar> : Null pointer to reference module, object not traced."});
  }
  EXPECT_EQ(LiveNodes(), 0);
  // A delta need not be 1: a single node holds the 2 and is freed when -2 brings it back to zero.
  ModuleContext::TraceObject(&withContext, A, 2);
  EXPECT_EQ(context.ReferenceCount(A), 2);
  ModuleContext::TraceObject(&withContext, A, -2);
  EXPECT_EQ(LiveNodes(), 0);
}

}  // namespace
