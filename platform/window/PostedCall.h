#pragma once
// A call the event loop makes soon, at most once per request batch: asking
// again before it ran changes nothing. Unlike a queued toolkit event,
// nothing is allocated per request, so an animation frame that posts its
// window update allocates nothing. UI thread only.
#include <functional>

struct _GSource;

namespace hlv::platform {

class PostedCall {
 public:
  explicit PostedCall(std::function<void()> call);
  ~PostedCall();
  PostedCall(const PostedCall&) = delete;
  PostedCall& operator=(const PostedCall&) = delete;

  // The call runs from the event loop (nested loops included) once after
  // this; it may post itself again.
  void Post();

 private:
  static int Dispatch(_GSource* source, int (*)(void*), void*);

  std::function<void()> call_;
  _GSource* source_ = nullptr;
  bool posted_ = false;
};

}  // namespace hlv::platform
