#include "helvar/api/IconLoader.h"

#include "helvar/TaskManager.h"
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/View.h"
#include "icons/IconLoadTask.h"

namespace Helvar {
namespace UI {

IconLoadTask IconLoader::s_task;

IconLoader::IconLoader(View* view) : state_(NOT_STARTED), view_(view) {
  if (view_) view_->AddRef();
}

IconLoader::~IconLoader() {
  if (view_) view_->Release();
}

bool IconLoader::IsOk() const { return true; }

const Bitmap& IconLoader::Get(ICON_STATE state, const Bitmap& fallback) {
  if (state_ == NOT_STARTED) Load();
  if (state_ != LOADED || state < NORMAL || state > EXTRA) return fallback;
  return icons_[state];
}

bool IconLoader::Set(const Bitmap& normal, const Bitmap& hover, const Bitmap& press, const Bitmap& extra) {
  // The pool owns the icons while it loads.
  if (state_ == LOADING) return false;
  icons_[NORMAL] = normal;
  icons_[HOVER] = hover;
  icons_[PRESS] = press;
  icons_[EXTRA] = extra;
  state_ = LOADED;
  return true;
}

std::uint32_t IconLoader::Destroy() {
  if (view_) {
    view_->Release();
    view_ = nullptr;
  }
  return Release();
}

void IconLoader::Load() {
  if (!IsOk()) {
    state_ = FAILED;
    return;
  }
  state_ = LOADING;
  // A refused queueing leaves the loader loading: the fallback stays.
  QueueStep();
}

HLVRESULT IconLoader::QueueStep() { return Hlv1QueueTask(&s_task, this, this, 0, &HLV_MODULE); }

void IconLoader::LoadOnPool() { OnLoad(icons_); }

HLVRESULT IconLoader::HandleEvent(Event& event) {
  if (event.type != EVENT::TASK_DONE) return E_FAIL;
  const TaskEvent& done = static_cast<const TaskEvent&>(event);
  if (done.GetState() != TaskEvent::DONE || done.GetResult() != S_OK) {
    state_ = FAILED;
    return E_FAIL;
  }
  state_ = LOADED;
  if (view_) view_->Invalidate();
  return S_OK;
}

HLVRESULT IconLoadTask::QueryInterface(const UID& iid, void** out) {
  return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IRunnable*>(this)}, {HLV_ID_IRunnable, this}});
}

HLVRESULT IconLoadTask::Run(IUnknown* data) {
  if (!data) return E_FAIL;
  // Only loaders queue this task, each naming itself as the data.
  static_cast<IconLoader*>(static_cast<IEventHandler*>(data))->LoadOnPool();
  return S_OK;
}

}  // namespace UI
}  // namespace Helvar
