// The web host: the renderer sub-process of the browser engine.
#include "cef/cef_app.h"
#include "src/corvane_app.h"

int main(int argc, char* argv[]) {
  CefMainArgs main_args(argc, argv);
  CefRefPtr<CorvaneApp> app = new CorvaneApp;
  return CefExecuteProcess(main_args, app.get(), nullptr);
}
