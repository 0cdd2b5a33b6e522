/*
 * Publishes six counters of one module, the core or a plug-in, as a data source. Update picks the
 * module from its parameter and copies the counters into values_; GetValue only reads that copy,
 * so it shows the state of the last Update. The copy does not record its module: updating single
 * indexes with different parameters leaves a mix. Plug-ins are found only once
 * SetPluginModuleLookup has supplied a lookup.
 */
#include "CoreDataSource.h"

#include <atomic>

#include "TextProtocol.h"
#include "helvar/ModuleContext.h"

namespace Helvar::datasources {
namespace {

const UID kCoreDataId = {{0xC1076F86, 0xE06C, 0x4701, {0x81, 0x8E, 0xFE, 0x0B, 0x71, 0xD3, 0xBA, 0x40}}};
std::atomic<CoreDataSource::PluginModuleLookup> pluginModuleLookup{nullptr};

const wchar_t* const kItemNames[6] = {L"Total Component Service", L"Total Object Service",
                                      L"Total Lock Service",      L"Total Component Usage",
                                      L"Total Object Usage",      L"Total Private Object"};

// The module a parameter names: none, empty or the nil id is the core.
MODULE* ModuleFor(const wchar_t* param) {
  UID id{};
  // A nil id past this test means the parse failed, because a parsed nil id has already returned
  // the core. So the all-zero id selects the core, while text that is no id gives null and makes
  // Update fail.
  if (!param || !*param || (UidFromString(param, id) && IsNullUid(id))) return &HLV_MODULE;
  if (IsNullUid(id)) return nullptr;  // not an id at all
  // One load serves both the check and the call, so a concurrent SetPluginModuleLookup cannot
  // change the pointer between them.
  auto lookup = pluginModuleLookup.load();
  return lookup ? lookup(id) : nullptr;
}

}  // namespace

void CoreDataSource::SetPluginModuleLookup(PluginModuleLookup lookup) { pluginModuleLookup.store(lookup); }

CoreDataSource::CoreDataSource(IDataSource& collection)
    : SourceBase(collection, kCoreDataId, L"Core Data", L"Helvar Core Data") {}

std::size_t CoreDataSource::GetValue(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  return CopyValue(values_[index], size, out);
}

std::size_t CoreDataSource::GetMaximum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  // The largest signed 32-bit value, matching the SIGNED type that GetValueType reports.
  return CopyValue<std::uint32_t>(0x7FFFFFFF, size, out);
}

std::size_t CoreDataSource::GetMinimum(std::uint32_t index, std::size_t size, void* out) {
  if (!IsValid(index)) return NoValue<std::uint32_t>(out);
  return CopyValue<std::uint32_t>(0, size, out);
}

std::uint32_t CoreDataSource::GetValueType(std::uint32_t index) {
  return IsValid(index) ? DATA_TYPE::SIGNED : DATA_TYPE::INVALID;
}

std::size_t CoreDataSource::GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) {
  return IsValid(index) ? CopyText(Translated(kItemNames[index]), n, buf) : 0;
}

std::size_t CoreDataSource::GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) {
  if (!IsValid(index)) return 0;
  return CopyText(Translated(L"The update parameter takes UID of a plug-in to query module data, returning Helvar "
                             L"module data as default.\nExample: 00000000-0000-0000-0000-000000000000"),
                  n, buf);
}

HLVRESULT CoreDataSource::Update(std::uint32_t index, const wchar_t* param) {
  MODULE* module = ModuleFor(param);
  // The module is checked before the index; either failure leaves values_ as it was.
  if (!module || !module->context) return E_FAIL;
  ModuleContext& context = *module->context;
  const bool all = index == kBadIndex;
  if (!all && index >= GetCount()) return E_INVALIDARG;
  if (all || index == 0) {
    std::int32_t total = 0, distinct = 0;
    context.RegisterCount(total, distinct);
    values_[0] = static_cast<std::uint32_t>(distinct);
  }
  if (all || index == 1) values_[1] = static_cast<std::uint32_t>(module->objects.load());
  if (all || index == 2) values_[2] = static_cast<std::uint32_t>(module->locks.load());
  // One call yields both figures, so asking for 3 or 4 refreshes both: total 7 and distinct 2
  // store 2 in values_[3] and 7 in values_[4].
  if (all || index == 3 || index == 4) {
    std::int32_t total = 0, distinct = 0;
    context.ReferenceCount(total, distinct);
    values_[3] = static_cast<std::uint32_t>(distinct);
    values_[4] = static_cast<std::uint32_t>(total);
  }
  if (all || index == 5) values_[5] = static_cast<std::uint32_t>(module->uiObjects.load());
  return S_OK;
}

}  // namespace Helvar::datasources
