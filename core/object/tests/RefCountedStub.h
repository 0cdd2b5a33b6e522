#pragma once
// The IUnknown part of a test double: it answers no interface, counts
// references from 1 (the creator's) and deletes itself at zero.
#include <atomic>
#include <cstdint>

#include "helvar/Unknown.h"

namespace Helvar::stubs {

template <class Interface>
class RefCountedStub : public Interface {
 public:
  HLVRESULT QueryInterface(const UID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  std::uint32_t References() const { return refs_; }

 protected:
  virtual ~RefCountedStub() = default;

 private:
  std::atomic<std::uint32_t> refs_{1};
};

}  // namespace Helvar::stubs
