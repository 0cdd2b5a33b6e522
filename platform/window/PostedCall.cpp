#include "platform/window/PostedCall.h"

#include <glib.h>

namespace hlv::platform {
namespace {

struct Source {
  GSource base;
  PostedCall* owner;
};

}  // namespace

PostedCall::PostedCall(std::function<void()> call) : call_(std::move(call)) {
  static GSourceFuncs funcs = {nullptr, nullptr, &Dispatch, nullptr, nullptr, nullptr};
  source_ = g_source_new(&funcs, sizeof(Source));
  reinterpret_cast<Source*>(source_)->owner = this;
  // After input and timers, as the toolkit's own queued calls.
  g_source_set_priority(source_, G_PRIORITY_DEFAULT_IDLE);
  // A call that runs a nested loop (a modal box) must not block the others.
  g_source_set_can_recurse(source_, TRUE);
  g_source_set_ready_time(source_, -1);
  g_source_attach(source_, nullptr);
}

PostedCall::~PostedCall() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

void PostedCall::Post() {
  if (posted_) return;
  posted_ = true;
  g_source_set_ready_time(source_, 0);
}

int PostedCall::Dispatch(_GSource* source, int (*)(void*), void*) {
  PostedCall* self = reinterpret_cast<Source*>(source)->owner;
  g_source_set_ready_time(source, -1);
  self->posted_ = false;
  // The call may destroy the owner: nothing of it is touched afterwards.
  self->call_();
  return G_SOURCE_CONTINUE;
}

}  // namespace hlv::platform
