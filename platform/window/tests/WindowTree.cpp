/*
 * Reads the X window tree with xcb into a flat list of windows with their titles, class,
 * visibility and top-level ancestor. The walk goes down level by level, keeping nodes in one
 * vector that refer to their children by index, and a final recursive pass puts them in the
 * promised order. Requests are sent in batches and their cookies kept until the answers are read.
 * Windows may vanish between two requests, so a missing reply is an ordinary case throughout.
 */
#include "platform/window/tests/WindowTree.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace hlv::platform::testing {

namespace {

// xcb allocates replies with malloc, so they are released with free.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// A reply or nothing; an error (a window gone meanwhile) is dropped.
template <typename Reply, typename Cookie, typename Read>
Owned<Reply> Take(xcb_connection_t* connection, Cookie cookie, Read read) {
  // The error is the caller's to free; it stays null on success, which free accepts.
  xcb_generic_error_t* error = nullptr;
  Owned<Reply> reply(read(connection, cookie, &error), &std::free);
  std::free(error);
  return reply;
}

// The zero argument has the server create an atom it does not know yet; only a failed request
// gives None.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  auto reply = Take<xcb_intern_atom_reply_t>(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      xcb_intern_atom_reply);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An 8-bit property's bytes; empty when there is none.
std::string Text(const xcb_get_property_reply_t* property) {
  // A property the window lacks is answered with format 0, so it ends here too.
  if (!property || property->format != 8) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(property));
  return std::string(text, static_cast<std::size_t>(xcb_get_property_value_length(property)));
}

// Children are kept as indices because the vector of nodes grows during the walk, which would
// leave pointers dangling.
struct Node {
  TreeWindow window;
  std::vector<std::size_t> children;  // indices into the walk's nodes
};

// Two passes list all the children before any grandchild: with A and B under the root and C in A,
// the result is A, B, C.
void InOrder(const std::vector<Node>& nodes, std::size_t parent, std::vector<TreeWindow>& out) {
  for (std::size_t child : nodes[parent].children) out.push_back(nodes[child].window);
  for (std::size_t child : nodes[parent].children) InOrder(nodes, child, out);
}

}  // namespace

std::vector<TreeWindow> WalkWindowTree(xcb_connection_t* connection) {
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
  std::vector<Node> nodes(1);
  // Node 0 is the first screen's root. It starts the walk but is not returned, as InOrder lists
  // children only.
  nodes[0].window.id = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // Level by level down from the root, each level's questions sent before
  // any answer is read: one round trip a level.
  std::vector<std::size_t> level{0};
  while (!level.empty()) {
    std::vector<xcb_query_tree_cookie_t> trees;
    for (std::size_t parent : level)
      trees.push_back(xcb_query_tree(connection, static_cast<xcb_window_t>(nodes[parent].window.id)));
    struct Questions {
      std::size_t parent;
      xcb_window_t window;
      xcb_get_window_attributes_cookie_t attributes;
      xcb_get_property_cookie_t netName, name, windowClass;
    };
    std::vector<Questions> questions;
    for (std::size_t i = 0; i < level.size(); ++i) {
      auto reply = Take<xcb_query_tree_reply_t>(connection, trees[i], xcb_query_tree_reply);
      if (!reply) continue;
      const xcb_window_t* first = xcb_query_tree_children(reply.get());
      // The server names children bottom to top, and that order is kept. The length of 256 counts
      // four-byte units, so up to 1024 bytes of each property are read.
      for (const xcb_window_t* child = first; child != first + xcb_query_tree_children_length(reply.get()); ++child)
        questions.push_back(
            {level[i], *child, xcb_get_window_attributes(connection, *child),
             xcb_get_property(connection, 0, *child, netName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
             xcb_get_property(connection, 0, *child, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
             xcb_get_property(connection, 0, *child, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256)});
    }
    std::vector<std::size_t> next;
    for (const Questions& asked : questions) {
      auto attributes =
          Take<xcb_get_window_attributes_reply_t>(connection, asked.attributes, xcb_get_window_attributes_reply);
      auto ownName = Take<xcb_get_property_reply_t>(connection, asked.netName, xcb_get_property_reply);
      auto name = Take<xcb_get_property_reply_t>(connection, asked.name, xcb_get_property_reply);
      auto windowClass = Take<xcb_get_property_reply_t>(connection, asked.windowClass, xcb_get_property_reply);
      // Tested only after all four replies are taken, so that none stays behind in the connection.
      if (!attributes) continue;  // gone
      Node node;
      node.window.id = asked.window;
      // A child of the root is its own top; deeper windows inherit their parent's, which was set a
      // level earlier.
      node.window.top = asked.parent == 0 ? asked.window : nodes[asked.parent].window.top;
      node.window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      for (const auto* title : {ownName.get(), name.get()})
        if (title && title->format == 8) node.window.titles.push_back(Text(title));
      // WM_CLASS holds two strings, each ended by a zero byte.
      const std::string names = Text(windowClass.get());
      const std::size_t end = names.find('\0');
      node.window.instance = names.substr(0, end);
      // For "xterm", zero, "XTerm", zero, the first zero is at 5 and the second at 11, so five
      // characters from 6 are taken. Without the second zero the count is huge and substr stops at
      // the end of the text.
      if (end != std::string::npos) node.window.windowClass = names.substr(end + 1, names.find('\0', end + 1) - end - 1);
      // The size before the push is the index the new node will get.
      nodes[asked.parent].children.push_back(nodes.size());
      next.push_back(nodes.size());
      nodes.push_back(std::move(node));
    }
    level = std::move(next);
  }
  std::vector<TreeWindow> windows;
  InOrder(nodes, 0, windows);
  return windows;
}

}  // namespace hlv::platform::testing
