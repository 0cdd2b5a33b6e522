/*
 * Creates toolkit objects for plug-ins: windows, views, canvases, animators and fonts. The
 * functions hand their arguments to the matching CreateInstance, with the module as the last one.
 * A null module gives a null result before the toolkit is called, so a caller has to check the
 * pointer it gets back.
 */
#include "helvar/api/Hlv1API.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Canvas.h"
#include "helvar/ui/Font.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"

using namespace Helvar;

UI::Window* Hlv1CreateWindow(UI::Window* parent, const UI::Point& position, const UI::Size& size, const wchar_t* name,
                             MODULE* module) {
  return module ? UI::Window::CreateInstance(parent, position, size, name, module) : nullptr;
}

UI::View* Hlv1CreateView(const UI::Rect& rect, const wchar_t* name, int id, IUnknown** inner, MODULE* module) {
  return module ? UI::View::CreateInstance(rect, name, id, inner, module) : nullptr;
}

UI::Canvas* Hlv1CreateCanvas(const UI::Size& size, MODULE* module) {
  return module ? UI::Canvas::CreateInstance(size, module) : nullptr;
}

UI::Animator* Hlv1CreateAnimator(UI::IAnimateListener* listener, MODULE* module) {
  return module ? UI::Animator::CreateInstance(listener, module) : nullptr;
}

UI::Font* Hlv1CreateFont(const wchar_t* face, std::int32_t size, MODULE* module) {
  return module ? UI::Font::CreateInstance(face, size, module) : nullptr;
}
