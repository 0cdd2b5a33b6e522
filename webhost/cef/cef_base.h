// Reference counting of the browser-engine layer: every object handed across
// the layer is a CefBase with an intrusive, atomic count, held by CefRefPtr.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

class CefBase {
 public:
  virtual void AddRef() const = 0;
  // Answers true when this call dropped the last reference (the object is gone).
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;

 protected:
  virtual ~CefBase() = default;
};

// The atomic count behind IMPLEMENT_REFCOUNTING; safe to use from any thread.
class CefRefCount {
 public:
  void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  bool Release() const { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  bool HasOneRef() const { return count_.load(std::memory_order_acquire) == 1; }

 private:
  mutable std::atomic<int> count_{0};
};

// Gives ClassName counted ownership: deleted when the last reference goes.
#define IMPLEMENT_REFCOUNTING(ClassName)                                 \
 public:                                                                 \
  void AddRef() const override { ref_count_.AddRef(); }                  \
  bool Release() const override {                                        \
    if (ref_count_.Release()) {                                          \
      delete static_cast<const ClassName*>(this);                        \
      return true;                                                       \
    }                                                                    \
    return false;                                                        \
  }                                                                      \
  bool HasOneRef() const override { return ref_count_.HasOneRef(); }    \
                                                                         \
 private:                                                                \
  CefRefCount ref_count_

// For objects with static storage (native handlers made once per process):
// counting does nothing, Release never deletes and the object always looks
// singly owned.
#define IMPLEMENT_STATIC_REFCOUNTING()                 \
 public:                                               \
  void AddRef() const override {}                      \
  bool Release() const override { return false; }      \
  bool HasOneRef() const override { return true; }

// Holds one reference to a CefBase (or anything with AddRef/Release).
template <class T>
class CefRefPtr {
 public:
  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.ptr_) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& other) : CefRefPtr(other.get()) {}
  CefRefPtr(CefRefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }

  CefRefPtr& operator=(CefRefPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  operator T*() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
};
