/*
 * Walks a fixed list of format records with the cursor index_. The constructor copies the records
 * it is given, target devices included, and Next copies them again on the way out. No two holders
 * therefore share a ptd, and whoever receives a record frees its own.
 */
#include <cstdlib>
#include <cstring>
#include <new>

#include "helvar/DataObject.h"

namespace Helvar {

template class ImplT<IEnumFORMATETC, &HLV_ID_IEnumFORMATETC>;
template class ImplT<IDataObject, &HLV_ID_IDataObject>;

namespace {

// A record whose target device is a fresh copy (null when the copy fails).
FORMATETC CopyRecord(const FORMATETC& format) {
  FORMATETC copy = format;
  if (format.ptd) {
    const std::size_t size = format.ptd->tdSize;
    // At least one byte is requested, so a null result can only mean that the allocation failed.
    copy.ptd = static_cast<DVTARGETDEVICE*>(std::malloc(size ? size : 1));
    if (copy.ptd) std::memcpy(copy.ptd, format.ptd, size);
  }
  return copy;
}

}  // namespace

EnumFORMATETC::EnumFORMATETC(const FORMATETC* formats, std::uint32_t count) {
  if (!formats || count == 0) return;
  formats_ = new (std::nothrow) FORMATETC[count];
  if (!formats_) return;
  // Set only once the array exists; Clone compares the counts to notice a failed allocation.
  count_ = count;
  for (std::uint32_t i = 0; i < count; ++i) formats_[i] = CopyRecord(formats[i]);
}

EnumFORMATETC::~EnumFORMATETC() {
  for (std::uint32_t i = 0; i < count_; ++i) std::free(formats_[i].ptd);
  delete[] formats_;
}

HLVRESULT EnumFORMATETC::Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) {
  std::uint32_t copied = 0;
  if (out) {
    for (; copied < count && index_ < count_; ++copied, ++index_) out[copied] = CopyRecord(formats_[index_]);
  }
  if (fetched) *fetched = copied;
  // Fewer records than asked for gives S_FALSE: with one record left, Next(2) copies it and
  // reports 1 fetched.
  return copied == count ? S_OK : S_FALSE;
}

HLVRESULT EnumFORMATETC::Skip(std::uint32_t count) {
  // Saturates at the end, so a huge count can never wrap back into range.
  const std::uint32_t left = count_ - (index_ < count_ ? index_ : count_);
  // With two records left, Skip(2) returns S_OK and Skip(3) returns S_FALSE, yet both leave the
  // cursor at the end.
  if (count > left) {
    index_ = count_;
    return S_FALSE;
  }
  index_ += count;
  return S_OK;
}

HLVRESULT EnumFORMATETC::Reset() {
  index_ = 0;
  return S_OK;
}

HLVRESULT EnumFORMATETC::Clone(IEnumFORMATETC** out) {
  if (!out) return E_INVALIDARG;
  auto* clone = new (std::nothrow) EnumFORMATETC(formats_, count_);
  if (!clone || clone->count_ != count_) {
    if (clone) clone->Release();
    *out = nullptr;
    return E_FAIL;
  }
  clone->index_ = index_;
  *out = clone;
  return S_OK;
}

}  // namespace Helvar
