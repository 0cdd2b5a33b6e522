#pragma once
// 273: a button was clicked. Sent synchronously to the button's parent
// view; `id` is the id given to the button's view.
#include <cstdint>

#include "helvar/ui/ViewEvents.h"

namespace Helvar {
namespace UI {

class CommandEvent : public ViewEventBase {
 public:
  // `view` is both the target and the source of the command.
  CommandEvent(View* view, std::int32_t viewId) : ViewEventBase(EVENT::COMMAND, 56, view), id(viewId), source(view) {}

  std::int32_t id;
  View* source;  // borrowed
};

static_assert(sizeof(CommandEvent) == 56, "command record layout");

}  // namespace UI
}  // namespace Helvar
