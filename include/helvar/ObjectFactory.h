#pragma once
// Object wrappers and factories for classes created by UID.
//
// A class only writes its QueryInterface answer list and a static record:
//
//   class Clock : public IClock {
//    public:
//     static const OBJECT_INFO STATIC_OBJECT_INFO;
//     HLVRESULT QueryInterface(const UID& iid, void** out) override {
//       return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IClock*>(this)},
//                                     {HLV_ID_IClock, static_cast<IClock*>(this)}});
//     }
//     virtual ~Clock();
//     ...  // IClock's own operations; AddRef and Release stay abstract
//   };
//   IObjectFactory* factory = new (std::nothrow) ObjectFactoryT<ObjectT<Clock, &g_module>>;
//
// The implementing module's record (`&g_module`, HLV_MODULE by default) may
// be a MODULE or a record that derives from MODULE and adds its own fields.
//
// The wrapper supplies AddRef and Release, counts the object in the
// implementing module's `objects` and traces it in the requester's context
// under STATIC_OBJECT_INFO.objectId from before the class's constructor runs
// until after its destructor has run. Two virtual operations follow the
// destructor: `MODULE* GetModule() const` (the requester) and
// `std::int32_t GetRefCount() const`; a class may declare them itself (pure)
// to reach them. Constructors must not hand out references to themselves:
// the wrapper's operations are not in place yet.
#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "helvar/Identifiers.h"
#include "helvar/ModuleContext.h"
#include "helvar/Unknown.h"

namespace Helvar {

// Counts and traces one object; destroyed after the wrapped class.
template <class Class, auto* Implementer>
class ObjectLifetime {
 protected:
  explicit ObjectLifetime(MODULE* requester) : requester_(requester) {
    static_assert(std::is_convertible<decltype(Implementer), MODULE*>::value, "the implementer must be a MODULE");
    Implementer->objects.fetch_add(1);
    ModuleContext::TraceObject(requester_, Class::STATIC_OBJECT_INFO.objectId, +1);
  }
  ~ObjectLifetime() {
    Implementer->objects.fetch_sub(1);
    ModuleContext::TraceObject(requester_, Class::STATIC_OBJECT_INFO.objectId, -1);
  }
  ObjectLifetime(const ObjectLifetime&) = delete;
  ObjectLifetime& operator=(const ObjectLifetime&) = delete;

  std::uint32_t Increment() { return static_cast<std::uint32_t>(refs_.fetch_add(1) + 1); }
  // The new count; exactly one caller sees zero.
  std::int32_t Decrement() { return refs_.fetch_sub(1) - 1; }

  std::atomic<std::int32_t> refs_{0};
  MODULE* const requester_;
};

// Allocates without throwing: null when memory runs out, also inside the
// class's constructor.
template <class Object, class... Args>
Object* NewObject(Args&&... args) {
  try {
    return new (std::nothrow) Object(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The wrapper of a class that cannot be aggregated.
template <class Class, auto* Implementer = &HLV_MODULE>
class ObjectT final : private ObjectLifetime<Class, Implementer>, public Class {
  using Lifetime = ObjectLifetime<Class, Implementer>;
  static_assert(std::has_virtual_destructor<Class>::value, "the wrapped class needs a virtual destructor");

 public:
  using WrappedClass = Class;
  static constexpr auto* IMPLEMENTER = Implementer;

  // The new object has no reference yet; its first QueryInterface takes one.
  template <class... Args>
  explicit ObjectT(MODULE* requester, Args&&... args)
      : Lifetime(requester), Class(std::forward<Args>(args)...) {}

  // One new object answering iid in *out (the caller owns the reference).
  // A failed QueryInterface destroys the object again, so counts and traces
  // are as before the call.
  template <class... Args>
  static HLVRESULT Create(MODULE* requester, IUnknown* outer, const UID& iid, void** out, Args&&... args) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ObjectT* object = NewObject<ObjectT>(requester, std::forward<Args>(args)...);
    if (!object) return E_OUTOFMEMORY;
    const HLVRESULT result = object->QueryInterface(iid, out);
    if (Failed(result)) {
      *out = nullptr;
      delete object;
    }
    return result;
  }

  std::uint32_t AddRef() override { return Lifetime::Increment(); }
  std::uint32_t Release() override {
    const std::int32_t left = Lifetime::Decrement();
    if (left == 0) delete this;
    return static_cast<std::uint32_t>(left);
  }

  virtual MODULE* GetModule() const { return Lifetime::requester_; }
  virtual std::int32_t GetRefCount() const { return Lifetime::refs_.load(); }
};

// The wrapper of a class that can be aggregated. Its identity is an inner
// unknown; the class's public QueryInterface, AddRef and Release go to the
// controlling unknown: the outer object when one was given, else the inner
// unknown. The class's own QueryInterface is the answer list behind the
// inner unknown.
template <class Class, auto* Implementer = &HLV_MODULE>
class AggregableObjectT final : private ObjectLifetime<Class, Implementer>, public Class {
  using Lifetime = ObjectLifetime<Class, Implementer>;
  static_assert(std::has_virtual_destructor<Class>::value, "the wrapped class needs a virtual destructor");

  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(AggregableObjectT& owner) : owner_(owner) {}
    HLVRESULT QueryInterface(const UID& iid, void** out) override {
      if (iid == HLV_ID_IUnknown) return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IUnknown*>(this)}});
      return owner_.Class::QueryInterface(iid, out);
    }
    std::uint32_t AddRef() override { return owner_.Increment(); }
    // The last reference destroys the whole object.
    std::uint32_t Release() override {
      const std::int32_t left = owner_.Decrement();
      if (left == 0) delete &owner_;
      return static_cast<std::uint32_t>(left);
    }

   private:
    AggregableObjectT& owner_;
  };

 public:
  using WrappedClass = Class;
  static constexpr auto* IMPLEMENTER = Implementer;

  // The outer object is not referenced: it holds this object's inner unknown
  // and outlives it.
  template <class... Args>
  AggregableObjectT(MODULE* requester, IUnknown* outer, Args&&... args)
      : Lifetime(requester), Class(std::forward<Args>(args)...), inner_(*this),
        controlling_(outer ? outer : &inner_) {}

  // With an outer object only iid HLV_ID_IUnknown is accepted, and *out
  // receives the inner unknown, which the outer object keeps.
  template <class... Args>
  static HLVRESULT Create(MODULE* requester, IUnknown* outer, const UID& iid, void** out, Args&&... args) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (outer && iid != HLV_ID_IUnknown) return CLASS_E_NOAGGREGATION;
    AggregableObjectT* object = NewObject<AggregableObjectT>(requester, outer, std::forward<Args>(args)...);
    if (!object) return E_OUTOFMEMORY;
    const HLVRESULT result = object->inner_.QueryInterface(iid, out);
    if (Failed(result)) {
      *out = nullptr;
      delete object;
    }
    return result;
  }

  // The inner unknown; borrowed (no reference taken).
  IUnknown* GetInner() { return &inner_; }

  HLVRESULT QueryInterface(const UID& iid, void** out) override { return controlling_->QueryInterface(iid, out); }
  std::uint32_t AddRef() override { return controlling_->AddRef(); }
  std::uint32_t Release() override { return controlling_->Release(); }

  virtual MODULE* GetModule() const { return Lifetime::requester_; }
  virtual std::int32_t GetRefCount() const { return Lifetime::refs_.load(); }

 private:
  InnerUnknown inner_;
  IUnknown* const controlling_;
};

// Slots 0 to 4 of a factory of objects implemented by `Implementer`'s
// module. Created with one reference, owned by the creator; the object
// manager takes its own when the factory is registered.
template <auto* Implementer>
class FactoryT : public IObjectFactory {
 public:
  FactoryT(const FactoryT&) = delete;
  FactoryT& operator=(const FactoryT&) = delete;

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out,
                       {{HLV_ID_IObjectFactory, static_cast<IObjectFactory*>(this)},
                        {HLV_ID_IClassFactory, static_cast<IObjectFactory*>(this)},
                        {HLV_ID_IUnknown, static_cast<IObjectFactory*>(this)}});
  }
  std::uint32_t AddRef() override { return static_cast<std::uint32_t>(refs_.fetch_add(1) + 1); }
  std::uint32_t Release() override {
    const std::int32_t left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<std::uint32_t>(left);
  }

  using IObjectFactory::CreateInstance;
  // The factory's own module is the requester.
  HLVRESULT CreateInstance(IUnknown* outer, const UID& iid, void** out) override {
    return CreateInstance(Implementer, outer, iid, out);
  }
  HLVRESULT LockServer(bool lock) override {
    if (lock)
      Implementer->locks.fetch_add(1);
    else
      Implementer->locks.fetch_sub(1);
    return S_OK;
  }

 protected:
  FactoryT() = default;

 private:
  std::atomic<std::int32_t> refs_{1};
};

// The factory of one wrapper type (ObjectT or AggregableObjectT).
template <class Object>
class ObjectFactoryT final : public FactoryT<Object::IMPLEMENTER> {
 public:
  ObjectFactoryT() = default;

  using FactoryT<Object::IMPLEMENTER>::CreateInstance;
  HLVRESULT CreateInstance(MODULE* requester, IUnknown* outer, const UID& iid, void** out) override {
    return Object::Create(requester, outer, iid, out);
  }
  const OBJECT_INFO* GetInfo() override { return &Object::WrappedClass::STATIC_OBJECT_INFO; }
};

}  // namespace Helvar
