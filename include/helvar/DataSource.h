#pragma once
// Live values for widgets and the data picker: the collection of sources
// (IDataSource) and one source with indexed items (IData).
//
// Text protocol of every (n, buf) operation: a null buf asks for the length
// plus one; n = 0 or no text gives 0; otherwise at most n characters are
// written, always ending with a zero, and the result is the length copied (or
// n when the text was cut).
#include <cstddef>
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/Unknown.h"

namespace Helvar {

class IEventHandler;
class IData;

// Value type codes of IData::GetValueType.
namespace DATA_TYPE {
constexpr std::uint32_t SIGNED = 1;
constexpr std::uint32_t UNSIGNED = 2;
constexpr std::uint32_t FLOAT = 3;
constexpr std::uint32_t BOOLEAN = 4;
constexpr std::uint32_t BYTE = 5;
constexpr std::uint32_t CHARACTER = 101;
constexpr std::uint32_t TEXT = 201;
constexpr std::uint32_t INVALID = 0xFFFFFFFF;
}  // namespace DATA_TYPE

class IDataSource : public IUnknown {
 public:
  virtual HLVRESULT GetID(UID* out) = 0;
  virtual std::size_t GetName(std::size_t n, wchar_t* buf) = 0;
  virtual std::size_t GetDescription(std::size_t n, wchar_t* buf) = 0;
  virtual std::uint32_t GetDataCount() = 0;
  // The source with one reference added for the caller.
  virtual HLVRESULT GetData(std::uint32_t index, IData** out) = 0;
  virtual HLVRESULT FindData(const UID& id, IData** out) = 0;
  virtual ~IDataSource() = default;
};

class IData : public IUnknown {
 public:
  virtual HLVRESULT GetID(UID* out) = 0;
  virtual std::size_t GetName(std::size_t n, wchar_t* buf) = 0;
  virtual std::size_t GetDescription(std::size_t n, wchar_t* buf) = 0;
  // The owning collection with one reference added for the caller.
  virtual HLVRESULT GetSource(IDataSource** out) = 0;
  virtual std::uint32_t GetCount() = 0;
  // Value protocol: a null out asks for the size in bytes; a smaller size or
  // a bad index gives 0; otherwise the value is written and its size returned.
  virtual std::size_t GetValue(std::uint32_t index, std::size_t size, void* out) = 0;
  virtual std::size_t GetMaximum(std::uint32_t index, std::size_t size, void* out) = 0;
  virtual std::size_t GetMinimum(std::uint32_t index, std::size_t size, void* out) = 0;
  virtual std::uint32_t GetItemIndex(std::uint32_t itemId) = 0;
  virtual std::uint32_t GetItemID(std::uint32_t index) = 0;
  virtual std::uint32_t GetValueType(std::uint32_t index) = 0;
  virtual std::size_t GetUnit(std::uint32_t index, std::size_t n, wchar_t* buf) = 0;
  virtual std::size_t GetItemName(std::uint32_t index, std::size_t n, wchar_t* buf) = 0;
  virtual std::size_t GetParamHelp(std::uint32_t index, std::size_t n, wchar_t* buf) = 0;
  virtual std::uint32_t GetInterval(std::uint32_t index) = 0;
  // index 0xFFFFFFFF refreshes every item. E_PENDING: an EVENT::DATA_UPDATE
  // event follows.
  virtual HLVRESULT Update(std::uint32_t index, const wchar_t* param) = 0;
  virtual std::uint32_t GetReserved() = 0;
  virtual std::size_t GetExtraText(std::uint32_t index, std::uint32_t kind, void* reserved, std::size_t n,
                                   wchar_t* buf) = 0;
  virtual HLVRESULT SetParam(std::uint32_t index, const wchar_t* param) = 0;
  // Zero-terminated unit texts ended by an empty text; 0 when there is no choice.
  virtual std::size_t GetUnitList(std::uint32_t index, std::size_t n, wchar_t* buf) = 0;
  virtual HLVRESULT SetEventHandler(IEventHandler* handler) = 0;
  virtual ~IData() = default;
};

// What a source that answered Update with E_PENDING queues to its event
// handler once the value is ready. The receiver reads param1 (the source),
// code (the refresh's result) and index; param2 is unused.
class DataEvent : public Event {
 public:
  static constexpr std::uint32_t RECORD_SIZE = 40;  // data fields, as Event::size counts them

  DataEvent(IData* data, HLVRESULT result, std::uint32_t index) : Event(EVENT::DATA_UPDATE, RECORD_SIZE), index(index) {
    param1 = reinterpret_cast<std::uintptr_t>(data);
    code = result;
  }

  // Borrowed: the source lives as long as the handler is attached to it.
  IData* GetData() const { return reinterpret_cast<IData*>(param1); }
  HLVRESULT GetResult() const { return code; }

  std::uint32_t index;  // the value refreshed; 0xFFFFFFFF for every value of the source
};

// The index shares the last eight bytes with the result, as in the record's
// published layout.
static_assert(sizeof(DataEvent) == sizeof(Event), "DataEvent must keep the record layout");

}  // namespace Helvar
