// The parts of an .html page the host runs: its title and its script
// elements, in document order. Not a full HTML parser: comments are
// skipped, tag and attribute names are case-insensitive, and a script's text
// runs to the first "</script".
#pragma once

#include <string>
#include <vector>

struct HtmlScript {
  bool external = false;
  std::string src;   // as written in the src attribute (external scripts)
  std::string code;  // the element's text (inline scripts)
  int line = 0;      // 0-based line of the inline text in the page
};

struct HtmlPage {
  std::string title;  // whitespace collapsed, character references decoded
  std::vector<HtmlScript> scripts;
};

HtmlPage ParseHtmlPage(const std::string& html);
