#pragma once
// What every built-in source shares: identity, the forwarding of reference
// counts to the owning collection, identity item ids, and the slots that no
// built-in source uses.
#include <string>
#include <vector>

#include "helvar/DataSource.h"

namespace Helvar::datasources {

constexpr std::uint32_t kBadIndex = 0xFFFFFFFF;

// Texts that the translation catalogs may translate.
std::wstring Translated(const wchar_t* text);

class SourceBase : public IData {
 public:
  SourceBase(IDataSource& collection, const UID& id, const wchar_t* name, const wchar_t* description)
      : collection_(collection), id_(id), name_(name), description_(description) {}
  SourceBase(const SourceBase&) = delete;
  SourceBase& operator=(const SourceBase&) = delete;

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  // A source has no count of its own: it lives exactly as long as its collection.
  std::uint32_t AddRef() override { return collection_.AddRef(); }
  std::uint32_t Release() override { return collection_.Release(); }

  HLVRESULT GetID(UID* out) override;
  std::size_t GetName(std::size_t n, wchar_t* buf) override;
  std::size_t GetDescription(std::size_t n, wchar_t* buf) override;
  HLVRESULT GetSource(IDataSource** out) override;
  std::uint32_t GetItemIndex(std::uint32_t itemId) override { return itemId < GetCount() ? itemId : kBadIndex; }
  std::uint32_t GetItemID(std::uint32_t index) override { return index < GetCount() ? index : kBadIndex; }
  std::uint32_t GetReserved() override { return 1; }
  std::size_t GetExtraText(std::uint32_t, std::uint32_t, void*, std::size_t, wchar_t*) override { return 0; }
  HLVRESULT SetEventHandler(IEventHandler*) override { return E_NOTIMPL; }

  // Defaults for sources without units, help or bounds.
  std::size_t GetUnit(std::uint32_t, std::size_t, wchar_t*) override { return 0; }
  std::size_t GetParamHelp(std::uint32_t, std::size_t, wchar_t*) override { return 0; }
  std::size_t GetUnitList(std::uint32_t, std::size_t, wchar_t*) override { return 0; }
  HLVRESULT SetParam(std::uint32_t, const wchar_t*) override { return E_FAIL; }

  const UID& Id() const { return id_; }

 protected:
  bool IsValid(std::uint32_t index) { return index < GetCount(); }

 private:
  IDataSource& collection_;
  const UID id_;
  const wchar_t* name_;
  const wchar_t* description_;
};

// A source whose items choose among the units of one table (index 0 is "%").
class UnitChoice {
 public:
  explicit UnitChoice(const std::vector<std::wstring>& table) : table_(table) {}
  const std::wstring& Text(std::uint32_t unit) const { return table_[unit]; }
  // The index of exactly (same length, same case) one of the table's texts.
  bool Find(const wchar_t* text, std::uint32_t& unit) const;
  const std::vector<std::wstring>& Table() const { return table_; }

 private:
  const std::vector<std::wstring>& table_;
};

const std::vector<std::wstring>& DiskUnits();   // "%", "B", "KB", "MB", "GB"
const std::vector<std::wstring>& RamUnits();    // "%", "B", "KB", "MB"
const std::vector<std::wstring>& PowerUnits();  // "%", "Sec", "Min", "Hr", "Day"

// Right shift of a byte count for unit index u of the disk and RAM tables.
inline unsigned ByteShift(std::uint32_t unit) { return unit <= 1 ? 0 : 10 * (unit - 1); }

}  // namespace Helvar::datasources
