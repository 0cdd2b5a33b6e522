#pragma once
// One counted reference held for a scope: keeps an object alive while code
// it calls may drop every other reference (re-entrant handlers, tear-down).
namespace Helvar {
namespace UI {

template <class T>
class Hold {
 public:
  explicit Hold(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  ~Hold() {
    if (object_) object_->Release();
  }
  Hold(Hold&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  Hold& operator=(Hold&&) = delete;

  // Borrowed; valid while the hold lives.
  T* Get() const { return object_; }

 private:
  T* object_;
};

}  // namespace UI
}  // namespace Helvar
