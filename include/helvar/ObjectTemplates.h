#pragma once
// Ready-made halves of the reference-counted interface model:
//   ImplT<I, &ID>     a complete object with one interface (counted in
//                     HLV_MODULE.uiObjects like UnknownImpl);
//   AggregateT<I>     an interface part whose identity and count are those
//                     of the object it lives in;
//   InnerT<I, &ID>    such a part that answers for its own interface, so a
//                     holder of the part keeps the whole outer object alive.
// Objects of this model are never copied.
#include <atomic>
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/IDropTarget.h"
#include "helvar/Identifiers.h"
#include "helvar/Unknown.h"
#include "helvar/helvar_export.h"

namespace Helvar {

template <class I, const UID* ID>
class ImplT : public I {
 public:
  // The creator owns the first reference.
  ImplT() { HLV_MODULE.uiObjects.fetch_add(1); }
  virtual ~ImplT() { HLV_MODULE.uiObjects.fetch_sub(1); }

  ImplT(const ImplT&) = delete;
  ImplT& operator=(const ImplT&) = delete;

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<I*>(this)}, {*ID, static_cast<I*>(this)}});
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

template <class I>
class AggregateT : public I {
 public:
  // No reference is taken: the part lives inside `outer`.
  explicit AggregateT(IUnknown* outer) : outer_(outer) {}
  virtual ~AggregateT() = default;

  AggregateT(const AggregateT&) = delete;
  AggregateT& operator=(const AggregateT&) = delete;

  HLVRESULT QueryInterface(const UID& iid, void** out) override { return outer_->QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return outer_->AddRef(); }
  std::uint32_t Release() override { return outer_->Release(); }

 protected:
  // Borrowed.
  IUnknown* GetOuter() const { return outer_; }

 private:
  IUnknown* const outer_;
};

template <class I, const UID* ID>
class InnerT : public AggregateT<I> {
 public:
  explicit InnerT(IUnknown* outer) : AggregateT<I>(outer) {}

  // The part itself, for HLV_ID_IUnknown too; the reference counts on the
  // outer object.
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<I*>(this)}, {*ID, static_cast<I*>(this)}});
  }
};

// Made once in the core library for every module: the event-handler
// object, and the drop-target parts a window holds on behalf of a menu.
extern template class HELVAR_EXPORT ImplT<IEventHandler, &HLV_ID_IEventHandler>;
extern template class HELVAR_EXPORT AggregateT<IDropTarget>;
extern template class HELVAR_EXPORT InnerT<IDropTarget, &HLV_ID_IDropTarget>;
using EventHandlerImpl = ImplT<IEventHandler, &HLV_ID_IEventHandler>;

}  // namespace Helvar
