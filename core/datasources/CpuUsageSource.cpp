/*
 * Turns cumulative processor times into a load figure for each processor and one for the whole
 * machine. Two process-wide snapshots take turns: Update flips the current one and has Query
 * refill it, and Delta subtracts the older from the newer for GetValue and GetMaximum. The first
 * object constructed runs SetUp, which fixes the processor count and with it the item count. Only
 * the choice of unit belongs to an object, and it is applied when a value is read, so SetParam
 * needs no new refresh.
 */
#include "CpuUsageSource.h"

#include <time.h>

#include "TextProtocol.h"
#include "helvar/Log.h"
#include "platform/sysinfo/SystemFacts.h"

namespace Helvar::datasources {
namespace {

const UID kCpuUsageId = {{0x2F94BA5A, 0xBAD6, 0x472F, {0x9C, 0x27, 0x3A, 0xAE, 0x01, 0x5C, 0x19, 0x17}}};
// Spelled with the micro sign U+00B5. SetParam compares the whole string, so a Greek mu (U+03BC)
// is refused.
const wchar_t kMicroseconds[] = L"\u00B5s";

using Snapshot = std::vector<hlv::platform::CpuTimes>;  // [0] overall, [1..n] processors

// Process-wide, UI thread only.
struct CpuState {
  bool ready = false;
  unsigned processors = 0;
  Snapshot snapshots[2];
  int current = 0;
  std::uint64_t lastRefreshMs = 0;

  Snapshot& Current() { return snapshots[current]; }
  const Snapshot& Previous() const { return snapshots[1 - current]; }
};

CpuState& State() {
  static CpuState state;
  return state;
}

// The monotonic clock does not move when the wall clock is set, so the refresh gap in Update stays
// correct.
std::uint64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

// Reads the processors into the current snapshot and rebuilds the overall
// record as the per-processor average.
bool Query(CpuState& state) {
  auto cpus = hlv::platform::ReadCpuTimes();
  // The snapshots and the items are sized for the count found in SetUp, so a reading of another
  // length is refused. This test comes before any write, which lets Update undo its flip.
  if (cpus.size() != state.processors) {
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, L"Failed to read processor times.");
    return false;
  }
  Snapshot& snapshot = state.Current();
  // Zeroes the reused buffer first, because the overall record is built by adding to it.
  snapshot.assign(state.processors + 1, {});
  for (unsigned i = 0; i < state.processors; ++i) {
    snapshot[i + 1] = cpus[i];
    snapshot[0].idle += cpus[i].idle;
    snapshot[0].kernel += cpus[i].kernel;
    snapshot[0].user += cpus[i].user;
  }
  // Averaging keeps item 0 on the scale of a single processor: idle times of 100, 200, 300 and 400
  // give 250, not 1000.
  snapshot[0].idle /= state.processors;
  snapshot[0].kernel /= state.processors;
  snapshot[0].user /= state.processors;
  return true;
}

// Marked ready before anything is read, so a failure is not retried by later objects. With no
// processors the snapshots still hold one zero record, which keeps item 0 indexable.
void SetUp(CpuState& state) {
  if (state.ready) return;
  state.ready = true;
  state.processors = hlv::platform::ProcessorCount();
  for (auto& snapshot : state.snapshots) snapshot.assign(state.processors + 1, {});
  if (state.processors == 0) {
    Log::GetInstance().Message(LOG::ERROR, Log::TAG_CORE, L"Failed to read processor times.");
    return;
  }
  // Fills only the current snapshot. The other stays zero, so until the first refresh Delta covers
  // the whole time counted so far.
  Query(state);
}

}  // namespace

CpuUsageSource::CpuUsageSource(IDataSource& collection)
    : SourceBase(collection, kCpuUsageId, L"CPU Usage", L"CPU Performance Count") {
  SetUp(State());
  microseconds_.assign(State().processors + 1, false);
}

std::uint32_t CpuUsageSource::GetCount() { return State().processors + 1; }

// Kernel time is taken to include idle time, so kernel plus user is the total and idle is
// subtracted for busy. Deltas of idle 6,000,000, kernel 7,000,000 and user 3,000,000 give a total
// of 10,000,000 and a busy time of 4,000,000.
void CpuUsageSource::Delta(std::uint32_t index, std::uint64_t& busy, std::uint64_t& total) const {
  const auto& now = State().snapshots[State().current][index];
  const auto& before = State().Previous()[index];
  std::uint64_t idle = now.idle - before.idle;
  total = (now.kernel - before.kernel) + (now.user - before.user);
  busy = total - idle;
}

std::size_t CpuUsageSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index) || State().processors == 0) return NoValue<std::uint32_t>(out);
  std::uint64_t busy, total;
  Delta(index, busy, total);
  // Equal snapshots leave no time to divide by, so there is no value rather than a load of 0.
  if (total == 0) return NoValue<std::uint32_t>(out);
  // Dividing by 10 turns 100 ns units into microseconds, and the factor 1000 makes up for it in
  // the percentage. Busy 4,000,000 of 10,000,000 gives 400,000 microseconds or 40 percent.
  std::uint64_t value = microseconds_[index] ? busy / 10 : (busy / 10) * 1000 / total;
  return CopyValue(static_cast<std::uint32_t>(value), size, out);
}

std::size_t CpuUsageSource::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  if (!microseconds_[index]) return CopyValue<std::uint32_t>(100, size, out);
  std::uint64_t busy, total;
  Delta(index, busy, total);
  return CopyValue(static_cast<std::uint32_t>(total / 10), size, out);
}

std::size_t CpuUsageSource::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  return CopyValue<std::uint32_t>(0, size, out);
}

std::uint32_t CpuUsageSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::UNSIGNED : DATA_TYPE::INVALID;
}

std::size_t CpuUsageSource::GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  return CopyText(microseconds_[index] ? kMicroseconds : L"%", n, buf);
}

std::size_t CpuUsageSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  if (index == 0) return CopyText(Translated(L"Overall"), n, buf);
  return CopyText(L"CPU #" + std::to_wstring(index - 1), n, buf);
}

std::uint32_t CpuUsageSource::GetInterval(std::uint32_t index) { return IsValid(index) ? 1000 : kBadIndex; }

HLVRESULT CpuUsageSource::Update(std::uint32_t index, const wchar_t*) {
  CpuState& state = State();
  // kBadIndex is accepted besides the valid items, since a refresh is never for one item alone.
  if (state.processors == 0 || (index != kBadIndex && !IsValid(index))) return E_FAIL;
  std::uint64_t now = NowMs();
  // Items updated shortly after one another share a refresh. Without this gap the second call
  // would flip again and leave a nearly empty time span to measure.
  if (now - state.lastRefreshMs < 1001) return S_OK;
  state.current = 1 - state.current;
  if (!Query(state)) {
    state.current = 1 - state.current;  // keep the last good pair
    return E_FAIL;
  }
  state.lastRefreshMs = now;
  return S_OK;
}

HLVRESULT CpuUsageSource::SetParam(std::uint32_t index, const wchar_t* param) {
  if (!IsValid(index) || !param) return E_INVALIDARG;
  std::wstring text = param;
  if (text == kMicroseconds) microseconds_[index] = true;
  else if (text == L"%") microseconds_[index] = false;
  else return E_INVALIDARG;
  return S_OK;
}

std::size_t CpuUsageSource::GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  static const std::vector<std::wstring> units = {L"%", kMicroseconds};
  return CopyUnitList(units, n, buf);
}

}  // namespace Helvar::datasources
