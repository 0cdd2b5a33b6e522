// base::Closure: a callable with counted, shared bound state. Copies share
// the state; running it calls the bound function with the bound arguments;
// dropping the last copy releases the state (and every reference it holds)
// without running it. base::Bind makes one from a callable and copies of
// its arguments (a CefRefPtr argument keeps one counted reference).
#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace base {

class Closure {
 public:
  Closure() = default;
  explicit Closure(std::function<void()> run)
      : state_(std::make_shared<std::function<void()>>(std::move(run))) {}

  bool is_null() const { return !state_; }
  void Run() const {
    if (state_) (*state_)();
  }
  void Reset() { state_.reset(); }

 private:
  std::shared_ptr<std::function<void()>> state_;
};

template <class Functor, class... Args>
Closure Bind(Functor&& functor, Args&&... args) {
  return Closure([f = std::forward<Functor>(functor),
                  bound = std::make_tuple(std::forward<Args>(args)...)]() mutable {
    std::apply(f, bound);
  });
}

}  // namespace base
