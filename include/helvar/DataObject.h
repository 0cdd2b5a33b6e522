#pragma once
// Data carried by a drag: blocks of bytes by format number, the records
// that name a format, and a ready-made list of such records.
//
// Formats: 13 text (zero-ended wchar_t), 15 a file list (a 20-byte header
// naming the list's offset and whether names are wide, then the names each
// ended by a zero, an empty name last), 513 a launcher item of this process.
#include <cstddef>
#include <cstdint>

#include "helvar/ObjectTemplates.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

namespace Helvar {

namespace CLIPFORMAT {
enum : std::uint16_t { UNICODETEXT = 13, HDROP = 15, LAUNCHER_ITEM = 513 };
}

// A target device: `tdSize` is the size of the whole record, its variable
// part included.
struct DVTARGETDEVICE {
  std::uint32_t tdSize;
  std::uint16_t tdDriverNameOffset;
  std::uint16_t tdDeviceNameOffset;
  std::uint16_t tdPortNameOffset;
  std::uint16_t tdExtDevmodeOffset;
  std::uint8_t tdData[1];
};

struct FORMATETC {
  std::uint16_t cfFormat;
  DVTARGETDEVICE* ptd;  // null, or a block of ptd->tdSize bytes from std::malloc owned by the record's holder
  std::uint32_t dwAspect;
  std::int32_t lindex;
  std::uint32_t tymed;
};

// The file-drop block's header.
struct DROPFILES {
  std::uint32_t pFiles;  // offset of the first name from the block's start
  std::int32_t x, y;
  std::int32_t fNC;
  std::int32_t fWide;  // names are wchar_t when not 0, else single bytes
};
static_assert(sizeof(DROPFILES) == 20, "the file-drop header is 20 bytes");

// Interface id HLV_ID_IEnumFORMATETC.
class IEnumFORMATETC : public IUnknown {
 public:
  // Copies up to `count` records from the current one on, each with its own
  // copy of its target device (the caller frees it with std::free). S_OK
  // when `count` were copied, S_FALSE otherwise.
  virtual HLVRESULT Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) = 0;
  // S_FALSE when that moves past the end.
  virtual HLVRESULT Skip(std::uint32_t count) = 0;
  virtual HLVRESULT Reset() = 0;
  // A new list at the same position; the caller owns its reference.
  virtual HLVRESULT Clone(IEnumFORMATETC** out) = 0;

 protected:
  virtual ~IEnumFORMATETC() = default;
};

// Interface id HLV_ID_IDataObject. UI thread.
class IDataObject : public IUnknown {
 public:
  // A copy of the block offered under `format`, from std::malloc: the caller
  // frees it with std::free. DV_E_FORMATETC when none is offered.
  virtual HLVRESULT GetData(std::uint16_t format, void** block, std::size_t* size) = 0;
  // S_OK when a block of `format` can be had, S_FALSE otherwise.
  virtual HLVRESULT QueryGetData(std::uint16_t format) = 0;
  // Offers `block` under `format`, replacing what was offered. With
  // `release` the object takes the block (it must come from std::malloc)
  // also on failure; without, it copies it.
  virtual HLVRESULT SetData(std::uint16_t format, void* block, std::size_t size, bool release) = 0;
  // The formats offered, in the order they were first set; the caller owns
  // the list's reference.
  virtual HLVRESULT EnumFormatEtc(IEnumFORMATETC** out) = 0;

 protected:
  virtual ~IDataObject() = default;
};

constexpr HLVRESULT DV_E_FORMATETC = static_cast<HLVRESULT>(0x80040064u);

// Instantiated once, in libHelvar, before anything derives from them.
extern template class HELVAR_EXPORT ImplT<IEnumFORMATETC, &HLV_ID_IEnumFORMATETC>;
extern template class HELVAR_EXPORT ImplT<IDataObject, &HLV_ID_IDataObject>;

// A list of format records for data objects of any module. Counted in
// HLV_MODULE.uiObjects while it lives; copied only through Clone.
class HELVAR_EXPORT EnumFORMATETC : public ImplT<IEnumFORMATETC, &HLV_ID_IEnumFORMATETC> {
 public:
  // Copies the records and each record's target device.
  EnumFORMATETC(const FORMATETC* formats, std::uint32_t count);
  ~EnumFORMATETC() override;

  HLVRESULT Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) override;
  HLVRESULT Skip(std::uint32_t count) override;
  HLVRESULT Reset() override;
  HLVRESULT Clone(IEnumFORMATETC** out) override;

 private:
  std::uint32_t index_ = 0;
  std::uint32_t count_ = 0;
  FORMATETC* formats_ = nullptr;
};

}  // namespace Helvar
