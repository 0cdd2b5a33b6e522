#include "src/module/stat_watcher.h"

#include "cef/cef_task.h"
#include "src/binding_method.h"
#include "src/environment.h"
#include "src/fs/fs_stats.h"
#include "src/handle_wrap.h"

#include <string>

namespace {

// A stats object, or undefined when the page cannot make one.
CefRefPtr<CefV8Value> Stats(CefRefPtr<Environment> environment, const uv_stat_t& record) {
  CefRefPtr<CefV8Value> stats = NewStatsObject(environment.get(), record);
  return stats ? stats : CefV8Value::CreateUndefined();
}

class StatWatcher : public HandleWrapOf<uv_fs_poll_t> {
 public:
  static constexpr int32_t kKind = kStatWatcherKind;

  StatWatcher(CefRefPtr<CefV8Value> object, std::string path, uint32_t interval)
      : HandleWrapOf(kKind, object), path_(std::move(path)), interval_(interval) {}

 private:
  // A poll that cannot start reports nothing: the watcher stays silent until
  // it is stopped. A path that cannot be examined is no start failure; the
  // poll reports it as a change with a negative status.
  bool StartOnLoop(uv_loop_t* loop) override {
    uv_fs_poll_init(loop, &handle_);
    return uv_fs_poll_start(&handle_, &StatWatcher::OnChange, path_.c_str(), interval_) >= 0;
  }

  // Loop thread; libuv's records are only valid during the call.
  static void OnChange(uv_fs_poll_t* handle, int status, const uv_stat_t* previous,
                       const uv_stat_t* current) {
    CefPostTask(TID_RENDERER, base::Bind(&StatWatcher::OnChangeRenderer,
                                         CefRefPtr<StatWatcher>(FromHandle<StatWatcher>(handle)),
                                         static_cast<int32_t>(status), *previous, *current));
  }

  // Renderer thread.
  void OnChangeRenderer(int32_t status, const uv_stat_t& previous, const uv_stat_t& current) {
    Report("onchange", [&] {
      CefRefPtr<Environment> environment = CurrentEnvironment();
      return CefV8ValueList{Stats(environment, current), Stats(environment, previous),
                            CefV8Value::CreateInt(status)};
    });
  }

  const std::string path_;
  const uint32_t interval_;
};

void Construct(CefRefPtr<CefV8Value> receiver, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
               CefString&) {
  SetWrapHolder(receiver);
}

// start(path, persistent, interval). A second start before stop keeps the
// first watcher; persistent has no meaning here. A path holding U+0000
// (which would poll a truncated path) starts nothing.
void Start(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments,
           CefRefPtr<CefV8Value>&, CefString& exception) {
  if (!CheckStartArguments(arguments, exception)) return;
  CefRefPtr<CefV8Value> holder = WrapHolder(receiver);
  if (!holder || AttachedWrap<StatWatcher>(receiver)) return;
  std::string path;
  if (!PathArgument(arguments[0], &path)) return;
  CefRefPtr<StatWatcher> watcher =
      new StatWatcher(receiver, std::move(path), arguments[2]->GetUIntValue());
  holder->SetUserData(watcher.get());
  watcher->Start();
}

// stop(...) calls onstop(...) with its own arguments before the watcher
// stops; without a started watcher it does nothing. The watcher is detached
// first, so a stop() inside onstop finds nothing to stop instead of calling
// onstop again and again.
void Stop(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>&,
          CefString&) {
  CefRefPtr<StatWatcher> watcher = AttachedWrap<StatWatcher>(receiver);
  if (!watcher) return;
  WrapHolder(receiver)->SetUserData(nullptr);
  CefRefPtr<CefV8Value> onstop = receiver->GetValue("onstop");
  if (onstop && onstop->IsFunction()) onstop->ExecuteFunction(receiver, arguments);
  watcher->Stop();
}

}  // namespace

CefRefPtr<CefV8Value> CreateStatWatcherClass() {
  return MakeHandleClass(Binding<Construct>(), Binding<Start>(), "stop", Binding<Stop>());
}
