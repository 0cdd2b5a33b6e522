#include "platform/window/tests/DialogAnswer.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/window/tests/XSession.h"

namespace hlv::platform::testing {

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A reply or nothing; an error (a window gone meanwhile) is dropped.
template <typename Reply, typename Cookie, typename Read>
Owned<Reply> Take(xcb_connection_t* connection, Cookie cookie, Read read) {
  xcb_generic_error_t* error = nullptr;
  Owned<Reply> reply(read(connection, cookie, &error), &std::free);
  std::free(error);
  return reply;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  auto reply = Take<xcb_intern_atom_reply_t>(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      xcb_intern_atom_reply);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool Titled(const xcb_get_property_reply_t* property, const std::string& title) {
  if (!property || property->format != 8) return false;
  const auto* text = static_cast<const char*>(xcb_get_property_value(property));
  return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(property))) == title;
}

// The viewable windows titled exactly `title`, level by level down from the
// root (a window manager's frame holds its client one level down). Each
// window's questions fail on their own when it has gone meanwhile, where an
// xdotool search ends at the first such error.
std::vector<xcb_window_t> ShownWindowsTitled(xcb_connection_t* connection, const std::string& title) {
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
  std::vector<xcb_window_t> found;
  std::vector<xcb_window_t> level{xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root};
  while (!level.empty()) {
    std::vector<xcb_query_tree_cookie_t> trees;
    for (xcb_window_t window : level) trees.push_back(xcb_query_tree(connection, window));
    std::vector<xcb_window_t> children;
    for (xcb_query_tree_cookie_t tree : trees)
      if (auto reply = Take<xcb_query_tree_reply_t>(connection, tree, xcb_query_tree_reply)) {
        const xcb_window_t* first = xcb_query_tree_children(reply.get());
        children.insert(children.end(), first, first + xcb_query_tree_children_length(reply.get()));
      }
    struct Questions {
      xcb_get_window_attributes_cookie_t attributes;
      xcb_get_property_cookie_t netName, name;
    };
    std::vector<Questions> questions;
    for (xcb_window_t child : children)
      questions.push_back({xcb_get_window_attributes(connection, child),
                           xcb_get_property(connection, 0, child, netName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                           xcb_get_property(connection, 0, child, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256)});
    for (std::size_t i = 0; i < children.size(); ++i) {
      auto attributes =
          Take<xcb_get_window_attributes_reply_t>(connection, questions[i].attributes, xcb_get_window_attributes_reply);
      auto ownName = Take<xcb_get_property_reply_t>(connection, questions[i].netName, xcb_get_property_reply);
      auto name = Take<xcb_get_property_reply_t>(connection, questions[i].name, xcb_get_property_reply);
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
          (Titled(ownName.get(), title) || Titled(name.get(), title)))
        found.push_back(children[i]);
    }
    level = std::move(children);
  }
  return found;
}

}  // namespace

DialogAnswer::DialogAnswer(const std::string& title, const std::string& key)
    : DialogAnswer(title, {{"key", key}}) {}

DialogAnswer::DialogAnswer(const std::string& title, std::vector<Command> commands, std::chrono::milliseconds pause)
    : thread_([this, title, commands = std::move(commands), pause] { Answer(title, commands, pause); }) {}

DialogAnswer::~DialogAnswer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DialogAnswer::Answer(const std::string& title, const std::vector<Command>& commands,
                          std::chrono::milliseconds pause) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!done_) {
    lock.unlock();
    // The focus first: XTEST keys go where the focus is. A window gone
    // meanwhile only ends that xdotool with an X error, kept quiet here.
    std::string errors;
    if (!xcb_connection_has_error(connection))
      for (xcb_window_t window : ShownWindowsTitled(connection, title))
        for (const Command& command : commands) {
          std::vector<std::string> argv{"xdotool", "windowfocus", "--sync", std::to_string(window)};
          argv.insert(argv.end(), command.begin(), command.end());
          ProgramOutput(argv, &errors);
        }
    lock.lock();
    wake_.wait_for(lock, pause, [this] { return done_; });
  }
  xcb_disconnect(connection);
}

}  // namespace hlv::platform::testing
