#pragma once
// The counted base of the core's reference-counted toolkit objects (and of
// any module's objects built the same way). Every live instance is counted
// in HLV_MODULE.uiObjects, whichever module made it.
#include <atomic>
#include <cstdint>

#include "helvar/Identifiers.h"
#include "helvar/Unknown.h"

namespace Helvar {

class UnknownImpl : public IUnknown {
 public:
  // The creator owns the first reference.
  UnknownImpl() { HLV_MODULE.uiObjects.fetch_add(1); }
  virtual ~UnknownImpl() { HLV_MODULE.uiObjects.fetch_sub(1); }

  UnknownImpl(const UnknownImpl&) = delete;
  UnknownImpl& operator=(const UnknownImpl&) = delete;

  // Answers HLV_ID_IUnknown only; classes with more interfaces answer theirs
  // first and fall back to this.
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
  }

  std::uint32_t AddRef() override { return static_cast<std::uint32_t>(refs_.fetch_add(1) + 1); }

  // Exactly one caller sees the count reach zero; that caller deletes.
  std::uint32_t Release() override {
    const std::int32_t left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<std::uint32_t>(left);
  }

 private:
  std::atomic<std::int32_t> refs_{1};
};

}  // namespace Helvar
