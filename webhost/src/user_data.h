// Native objects the runtime attaches to script objects as user data. Each
// carries a kind number, and code that takes user data back checks the kind
// before it casts: a script object may hold any other runtime object.
#pragma once

#include "cef/cef_base.h"

#include <cstdint>
#include <typeinfo>

enum UserDataKind : int32_t {
  kByteBlockKind = 1,
  kFSEventKind = 2,
  kStatWatcherKind = 3,
};

class RuntimeUserData : public virtual CefBase {
 public:
  int32_t kind() const { return kind_; }

 protected:
  explicit RuntimeUserData(int32_t kind) : kind_(kind) {}

 private:
  const int32_t kind_;
};

// The user data as T when its kind is T's, else null. T names its kind as
// T::kKind.
template <class T>
T* UserDataAs(CefBase* user_data) {
  if (!user_data) return nullptr;
  // User data that is exactly a T is told by its type alone, without the
  // search through the class graph that a cast down from the virtual base
  // costs on every call of a hot binding method.
  if (typeid(*user_data) == typeid(T)) {
    T* exact = static_cast<T*>(dynamic_cast<void*>(user_data));
    return exact->kind() == T::kKind ? exact : nullptr;
  }
  auto* runtime = dynamic_cast<RuntimeUserData*>(user_data);
  if (!runtime || runtime->kind() != T::kKind) return nullptr;
  return static_cast<T*>(runtime);
}
