// The "fs_event_wrap" binding: FSEvent, a watch of one file or folder over
// libuv's file events (inotify), for fs.watch. Events travel from the loop
// thread to the renderer thread and call the object's onchange(status,
// event[, filename]); a watch that cannot start reports its error the same
// way, with the watched path as the file name.
#include "cef/cef_task.h"
#include "src/binding_method.h"
#include "src/errors.h"
#include "src/handle_wrap.h"
#include "src/module_registry.h"

#include <string>

namespace {

class FSEvent : public HandleWrapOf<uv_fs_event_t> {
 public:
  static constexpr int32_t kKind = kFSEventKind;

  // recursive is kept for libuv, which has no recursive watch over inotify
  // and watches the folder itself only.
  FSEvent(CefRefPtr<CefV8Value> object, std::string path, bool recursive)
      : HandleWrapOf(kKind, object),
        path_(std::move(path)),
        flags_(recursive ? UV_FS_EVENT_RECURSIVE : 0) {}

 private:
  bool StartOnLoop(uv_loop_t* loop) override {
    uv_fs_event_init(loop, &handle_);
    int error = uv_fs_event_start(&handle_, &FSEvent::OnEvent, path_.c_str(), flags_);
    if (error >= 0) return true;
    PostChange(path_.c_str(), 0, error);
    return false;
  }

  // Loop thread.
  static void OnEvent(uv_fs_event_t* handle, const char* filename, int events, int status) {
    FromHandle<FSEvent>(handle)->PostChange(filename, events, status);
  }

  void PostChange(const char* filename, int events, int status) {
    CefString name;
    if (filename && *filename) name = CefString(filename);
    CefPostTask(TID_RENDERER,
                base::Bind(&FSEvent::OnChange, CefRefPtr<FSEvent>(this), name,
                           static_cast<int32_t>(events), static_cast<int32_t>(status)));
  }

  // Renderer thread.
  void OnChange(const CefString& filename, int32_t events, int32_t status) {
    Report("onchange", [&] {
      const char* event = "";
      if (status == 0 && (events & UV_RENAME)) {
        event = "rename";
      } else if (status == 0 && (events & UV_CHANGE)) {
        event = "change";
      }
      CefV8ValueList arguments = {CefV8Value::CreateInt(status), CefV8Value::CreateString(event)};
      if (!filename.empty()) arguments.push_back(CefV8Value::CreateString(filename));
      return arguments;
    });
  }

  const std::string path_;
  const int32_t flags_;
};

void Construct(CefRefPtr<CefV8Value> receiver, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
               CefString&) {
  SetWrapHolder(receiver);
}

// start(filename, persistent, recursive) -> 0. A second start before close
// keeps the first watch; persistent has no meaning here.
void Start(CefRefPtr<CefV8Value> receiver, const CefV8ValueList& arguments,
           CefRefPtr<CefV8Value>& retval, CefString& exception) {
  if (!CheckStartArguments(arguments, exception)) return;
  std::string path;
  if (!arguments[0]->IsString() || !PathArgument(arguments[0], &path)) {
    SetStaticException("filename must be a valid string", exception);
    return;
  }
  retval = CefV8Value::CreateInt(0);
  CefRefPtr<CefV8Value> holder = WrapHolder(receiver);
  if (!holder || AttachedWrap<FSEvent>(receiver)) return;
  CefRefPtr<FSEvent> watch = new FSEvent(receiver, std::move(path), arguments[2]->GetBoolValue());
  holder->SetUserData(watch.get());
  watch->Start();
}

void Close(CefRefPtr<CefV8Value> receiver, const CefV8ValueList&, CefRefPtr<CefV8Value>&,
           CefString&) {
  CefRefPtr<FSEvent> watch = AttachedWrap<FSEvent>(receiver);
  if (!watch) return;
  WrapHolder(receiver)->SetUserData(nullptr);
  watch->Stop();
}

void InitializeFsEventWrapBinding(CefRefPtr<CefV8Value>& exports, Environment*,
                                  CefRefPtr<CefV8Context>, void*) {
  exports = CefV8Value::CreateObject(nullptr);
  exports->SetValue(
      "FSEvent", MakeHandleClass(Binding<Construct>(), Binding<Start>(), "close", Binding<Close>()),
      V8_PROPERTY_ATTRIBUTE_NONE);
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(fs_event_wrap, InitializeFsEventWrapBinding)
