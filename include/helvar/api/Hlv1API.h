#pragma once
// The flat functions through which the launcher program, the plug-ins and
// the updater reach the framework's managers. Each looks the manager up
// anew at every call: before the core starts or after it has shut down they
// fail with E_FAIL (or return null). Text is wide; Hlv1Translation's buffer
// counts wchar_t units.
#include <cstdarg>
#include <cstdint>

#include "helvar/Event.h"
#include "helvar/Log.h"
#include "helvar/SoundManager.h"
#include "helvar/TaskManager.h"
#include "helvar/Unknown.h"
#include "helvar/api/hlv1api_export.h"
#include "helvar/ui/Geometry.h"

namespace Helvar {
class INotification;
class IPlugin;
namespace UI {
class IAnimateListener;
class IWindow;
class Animator;
class Canvas;
class Font;
class View;
class Window;
}  // namespace UI
}  // namespace Helvar

extern "C" {

// A desktop notification through the tray icon: E_FAIL without a tray icon
// or off the UI thread, else S_OK whether or not a notification server
// showed it.
HLV1API_EXPORT HLVRESULT Hlv1Balloon(const wchar_t* title, const wchar_t* text);
// Queues `notification` in the bubble, which keeps a reference of its own:
// E_INVALIDARG for null; E_FAIL without a bubble, off the UI thread or
// when it is queued already; else S_OK.
HLV1API_EXPORT HLVRESULT Hlv1Notify(Helvar::INotification* notification);
// Reserved for later kinds of notification: always E_NOTIMPL.
HLV1API_EXPORT HLVRESULT Hlv1Toast();
HLV1API_EXPORT HLVRESULT Hlv1Message();
HLV1API_EXPORT HLVRESULT Hlv1Dialog();

// The folder of the module's file, owned by its context; null without a
// record or context.
HLV1API_EXPORT const wchar_t* Hlv1GetModulePath(Helvar::MODULE* module);
// The running plug-in whose record this is, with a reference the caller
// releases; null when there is none.
HLV1API_EXPORT Helvar::IPlugin* Hlv1PluginInstance(Helvar::MODULE* module);

// UI thread only: E_FAIL on any other thread (which posts with
// Hlv1QueueEvent instead). The module is accepted and not used.
HLV1API_EXPORT HLVRESULT Hlv1BindEvent(Helvar::IEventHandler* handler, std::int32_t type, Helvar::MODULE* module);
HLV1API_EXPORT HLVRESULT Hlv1UnbindEvent(Helvar::IEventHandler* handler, std::int32_t type, Helvar::MODULE* module);
// A null handler delivers to every handler bound to the event's type.
HLV1API_EXPORT HLVRESULT Hlv1ProcessEvent(Helvar::IEventHandler* handler, Helvar::Event& event);
// Any thread. The event record is handed over; it is delivered on the UI
// thread later.
HLV1API_EXPORT HLVRESULT Hlv1QueueEvent(Helvar::IEventHandler* handler, Helvar::Event* event, Helvar::MODULE* module);
// Any thread: runs the task on the pool and hands it back to `handler` on
// the UI thread as an EVENT::TASK_DONE record.
HLV1API_EXPORT HLVRESULT Hlv1QueueTask(Helvar::IRunnable* task, Helvar::IEventHandler* handler, Helvar::IUnknown* data,
                                       std::int32_t flags, Helvar::MODULE* module);
// Action listeners, then action filters, then the default action.
HLV1API_EXPORT HLVRESULT Hlv1Execute(Helvar::UI::IWindow* owner, const wchar_t* file, const wchar_t* params,
                                     const wchar_t* dir, std::int32_t action, std::int32_t show,
                                     Helvar::MODULE* module);
// The translation of `id` in `domain` (the id itself when there is none),
// written into `buffer` of `size` units. Null buffer: the units needed,
// zero included. Size 0: 0. Otherwise the units written before the zero, or
// `size` itself when the text was cut to size - 1 units and a zero.
HLV1API_EXPORT std::uint32_t Hlv1Translation(const wchar_t* domain, const wchar_t* id, std::uint32_t size,
                                             wchar_t* buffer);
// `reserved` must be 0.
HLV1API_EXPORT HLVRESULT Hlv1Sound(std::int32_t reserved, Helvar::SOUND::TYPE type);

// The toolkit's objects, each with one reference for the caller; null
// without a module.
HLV1API_EXPORT Helvar::UI::Window* Hlv1CreateWindow(Helvar::UI::Window* parent, const Helvar::UI::Point& position,
                                                    const Helvar::UI::Size& size, const wchar_t* name,
                                                    Helvar::MODULE* module);
HLV1API_EXPORT Helvar::UI::View* Hlv1CreateView(const Helvar::UI::Rect& rect, const wchar_t* name, int id,
                                                Helvar::IUnknown** inner, Helvar::MODULE* module);
HLV1API_EXPORT Helvar::UI::Canvas* Hlv1CreateCanvas(const Helvar::UI::Size& size, Helvar::MODULE* module);
HLV1API_EXPORT Helvar::UI::Animator* Hlv1CreateAnimator(Helvar::UI::IAnimateListener* listener,
                                                        Helvar::MODULE* module);
HLV1API_EXPORT Helvar::UI::Font* Hlv1CreateFont(const wchar_t* face, std::int32_t size, Helvar::MODULE* module);

// An object of exactly `objectId`, or with a null object id of the first
// class registered under `classId` that makes one.
HLV1API_EXPORT HLVRESULT Hlv1CreateObject(const Helvar::UID& classId, const Helvar::UID& objectId,
                                          const Helvar::UID& iid, Helvar::IUnknown* outer, void** out,
                                          Helvar::MODULE* module);
HLV1API_EXPORT HLVRESULT Hlv1RegisterObject(const Helvar::UID& classId, const Helvar::UID& objectId,
                                            Helvar::IObjectFactory* factory, Helvar::MODULE* module);
// Both ids null: every registration the module made.
HLV1API_EXPORT HLVRESULT Hlv1UnregisterObject(const Helvar::UID& classId, const Helvar::UID& objectId,
                                              Helvar::MODULE* module);

// The core's logger; formats are Windows-style (%s takes a wide string).
HLV1API_EXPORT void HlvLogMessage(Helvar::LOG::LEVEL level, const wchar_t* tag, const wchar_t* format, ...);
HLV1API_EXPORT void HlvLogMessageV(Helvar::LOG::LEVEL level, const wchar_t* tag, const wchar_t* format,
                                   va_list args);
// Counts an object of the module as created (+1) or destroyed (-1).
HLV1API_EXPORT void HlvTraceObject(Helvar::MODULE* module, const Helvar::UID& id, std::int32_t delta);

// Versions; the texts are the core's constants, the host's are those it
// passed to Core::SetHostInfo (empty before).
HLV1API_EXPORT Helvar::VERSION* HlvVerCodeCore(Helvar::VERSION* out);
HLV1API_EXPORT const wchar_t* HlvVerNameCore();
HLV1API_EXPORT const wchar_t* HlvGetCoreName();
HLV1API_EXPORT Helvar::VERSION* HlvVerCodeHost(Helvar::VERSION* out);
HLV1API_EXPORT const wchar_t* HlvVerNameHost();
HLV1API_EXPORT const wchar_t* HlvGetHostName();

}  // extern "C"
