// The cvjs entry, the page Environments and uncaught exceptions, seen from
// the renderer side.
#include "page_fixture.h"

#include "src/environment.h"
#include "src/loop_thread.h"
#include "src/module_registry.h"
#include "src/runtime.h"

#include <string>
#include <vector>

namespace {

// Records the order in which a page's handles are closed.
class RecordingHandle : public HandleWrap {
 public:
  // The vector is borrowed, not owned: it must outlive the handle, because Close writes to it.
  RecordingHandle(std::vector<int>* closed, int id) : closed_(closed), id_(id) {}
  void Close(CefRefPtr<CefV8Context> context) override {
    // Handles have to be closed while their context is still usable, so a release that invalidated
    // the context first would fail here.
    EXPECT_TRUE(context->IsValid());
    closed_->push_back(id_);
  }

 private:
  std::vector<int>* closed_;
  int id_;
  IMPLEMENT_REFCOUNTING(RecordingHandle);
};

using EntryTest = PageTest;

// Module entry that replaces the exports object instead of filling the one passed in. exports is a
// reference, so the caller sees the new object, and its "linked" mark lets a test tell that this
// very object reached script.
void MarkedExports(CefRefPtr<CefV8Value>& exports, Environment*, CefRefPtr<CefV8Context>, void*) {
  exports = CefV8Value::CreateObject(nullptr);
  exports->SetValue("linked", CefV8Value::CreateBool(true), V8_PROPERTY_ATTRIBUTE_NONE);
}

// The first read of cvjs settles the property for good: a refused page loses it, while a local
// page gets a plain value in place of the getter.
TEST_F(EntryTest, OnlyLocalPagesGetTheRuntimeAndTheGetterGoesEitherWay) {
  CefRefPtr<CefV8Context> remote = Open("http://example.com/page.html");
  EXPECT_EQ("throws: Uncaught Error: Invalid request source.", Run("cvjs"));
  // typeof would run a getter that was still there and throw again, so "undefined" shows that the
  // failed read removed it.
  EXPECT_EQ("undefined", Run("typeof cvjs"));
  EXPECT_EQ(nullptr, FindEnvironment(remote));
  Leave(remote);

  // A context without a frame has no URL to judge and is refused like a remote page.
  CefRefPtr<CefV8Context> frameless = renderer_.CreateContext(nullptr);
  frameless->Enter();
  EXPECT_EQ("throws: Uncaught Error: Invalid request source.", Run("cvjs"));
  frameless->Exit();

  CefRefPtr<CefV8Context> local = Open("file:///tmp/My%20Page.html");
  // Looking at the descriptor does not run the getter, so the runtime of this page has not been
  // started yet.
  EXPECT_EQ("function", Run("typeof Object.getOwnPropertyDescriptor(this, 'cvjs').get"));
  EXPECT_EQ("true", Run("var first = cvjs; first === cvjs && cvjs.process === first.process"));
  // The read has turned the accessor into a data property; later reads cost no start and give the
  // same object.
  EXPECT_EQ("true", Run("Object.getOwnPropertyDescriptor(this, 'cvjs').get === undefined"));
  EXPECT_EQ("/tmp/My Page.html", Run("cvjs.process.argv[1]"));
  CefRefPtr<Environment> environment = FindEnvironment(local);
  ASSERT_NE(nullptr, environment);
  // The script path is the decoded form, with "%20" as a space, while the page URL below keeps its
  // escapes.
  EXPECT_EQ("/tmp/My Page.html", environment->script_path().ToString());
  EXPECT_EQ("file:///tmp/My%20Page.html", environment->page_url().ToString());
  Leave(local);
}

TEST_F(EntryTest, ExecPathIsTheAbsoluteProgram) {
  Open("file:///tmp/page.html");
  std::string exec_path = Run("cvjs.process.execPath");
  ASSERT_FALSE(exec_path.empty());
  EXPECT_EQ('/', exec_path[0]);
  EXPECT_EQ(exec_path, Run("cvjs.process.argv[0]"));
  EXPECT_EQ(exec_path, Run("cvjs.process.execArgv[0]"));
  // The two lists begin with the same program but are separate arrays, so script that edits one
  // does not change the other.
  EXPECT_EQ("true", Run("cvjs.process.argv !== cvjs.process.execArgv"));
}

TEST_F(EntryTest, ARuntimeThatIsNotStartedRefusesEveryPage) {
  // The fixture has already started the runtime with this application, so it is stopped again
  // before the page opens. The page still gets its getter, and the refusal comes when cvjs is
  // read.
  TearDownRuntime(app_.get());
  Open("file:///tmp/page.html");
  EXPECT_EQ("throws: Uncaught Error: Corvane not initialized.", Run("cvjs"));
  EXPECT_EQ("undefined", Run("typeof cvjs"));
}

TEST_F(EntryTest, EachContextHasItsOwnEnvironmentOverOneLoopThread) {
  LoopThread* loop_thread = LoopThread::Get();
  ASSERT_NE(nullptr, loop_thread);
  CefRefPtr<CefV8Context> a = Open("file:///tmp/a.html");
  // Opening a page makes no Environment; reading cvjs does. Both pages must read it for the count
  // below to reach 2.
  Run("var processA = cvjs.process");
  Leave(a);
  CefRefPtr<CefV8Context> b = Open("file:///tmp/b.html");
  Run("var processB = cvjs.process");
  Leave(b);
  // Leaving a context keeps its Environment, since the count drops on release and not on exit.
  EXPECT_EQ(2u, EnvironmentCount());
  EXPECT_EQ(loop_thread, LoopThread::Get());
  CefRefPtr<Environment> env_a = FindEnvironment(a), env_b = FindEnvironment(b);
  ASSERT_TRUE(env_a && env_b);
  EXPECT_NE(env_a.get(), env_b.get());
  EXPECT_EQ("/tmp/b.html", env_b->script_path().ToString());
  // Compared through IsSame because two different wrappers can stand for one script object, so
  // unequal pointers would prove nothing.
  EXPECT_FALSE(env_a->process_object()->IsSame(env_b->process_object()));
  EXPECT_EQ(nullptr, CurrentEnvironment()) << "no context is entered now";

  // Each wrapper of the same context finds the same Environment.
  a->Enter();
  EXPECT_EQ(env_a.get(), CurrentEnvironment().get());
  a->Exit();
}

// Releasing a context closes the handles still registered with its Environment, in the order they
// were added, and then lets go of the Environment itself.
TEST_F(EntryTest, ReleasingTheContextClosesItsHandlesInOrderAndDropsTheEnvironment) {
  std::vector<int> closed;
  CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
  Run("cvjs");
  CefRefPtr<Environment> environment = FindEnvironment(page);
  ASSERT_NE(nullptr, environment);
  for (int id : {1, 2, 3}) environment->AddHandle(new RecordingHandle(&closed, id));
  // The handle with id 9 is added and taken out again before the release; a 9 in the closed list
  // would mean that RemoveHandle left it registered.
  CefRefPtr<HandleWrap> removed = new RecordingHandle(&closed, 9);
  environment->AddHandle(removed);
  environment->RemoveHandle(removed);
  Leave(page);

  renderer_.ReleaseContext(page);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), closed);
  EXPECT_EQ(0u, EnvironmentCount());
  EXPECT_EQ(nullptr, FindEnvironment(page));
  // A count above one would mean that the registry or a script object still keeps the Environment
  // alive after its page is gone.
  EXPECT_TRUE(environment->HasOneRef()) << "only this test holds it now";
}

// Calling a saved getter again starts the runtime a second time in the same context. The newer
// Environment takes the older one's place, so the count stays at 1 and the older one's handles are
// closed at once, not at page release.
TEST_F(EntryTest, ASecondEnvironmentOfOneContextReplacesTheFirst) {
  std::vector<int> closed;
  CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
  // The getter taken before the first read starts the runtime twice.
  Run("var getter = Object.getOwnPropertyDescriptor(this, 'cvjs').get;"
      "var first = getter.call(this);");
  // This reference keeps the first Environment alive after its replacement, so that its address
  // can still be compared with the second one's.
  CefRefPtr<Environment> first = FindEnvironment(page);
  first->AddHandle(new RecordingHandle(&closed, 1));
  Run("var second = getter.call(this);");
  CefRefPtr<Environment> second = FindEnvironment(CefV8Context::GetCurrentContext());
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(1u, EnvironmentCount());
  EXPECT_EQ((std::vector<int>{1}), closed) << "the replaced Environment's handles are closed";
  EXPECT_EQ("true", Run("second.process !== first.process"));
  // The Environment that lookup finds must be the one behind the object script received last, or
  // native code and script would work on different process objects.
  EXPECT_TRUE(second->process_object()->IsSame(
      CefV8Context::GetCurrentContext()->GetGlobal()->GetValue("second")->GetValue("process")));
}

TEST_F(EntryTest, BindingsOfAPageWithoutEnvironmentRefuseCleanly) {
  CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
  Run("var process = cvjs.process;");
  // Script still holds process after its Environment is gone. The binding functions therefore have
  // to look the Environment up on every call and throw when there is none.
  ReleaseEnvironment(page);
  EXPECT_EQ("throws: Uncaught Error: The page has no runtime.", Run("process.binding('os')"));
  EXPECT_EQ("throws: Uncaught Error: The page has no runtime.", Run("process._linkedBinding('os')"));
}

TEST_F(EntryTest, LinkedBindingsComeFromRecordsLinkedBeforeTheStart) {
  // The module lists link the records themselves, not copies, so the records are static to outlive
  // the test body.
  static ModuleRecord with_entry = {-1, 0, nullptr, "test", nullptr, &MarkedExports, "with_entry", nullptr, nullptr};
  static ModuleRecord without_entry = {-1, 0, nullptr, "test", nullptr, nullptr, "without_entry", nullptr, nullptr};
  // A record without the built-in flag joins the linked list only if it is registered while the
  // runtime is stopped. The fixture has started it, hence the order here: tear down, register,
  // start again, and only then open a page.
  TearDownRuntime(app_.get());
  RegisterModule(&with_entry);
  RegisterModule(&without_entry);
  app_->OnRenderThreadCreated(nullptr);
  Open("file:///tmp/page.html");
  // The length is noted before any binding is asked for, so the last check counts just the calls
  // made below.
  Run("var process = cvjs.process; var listed = process.moduleLoadList.length;");
  EXPECT_EQ("true", Run("process._linkedBinding('with_entry').linked"));
  // Linked bindings are stored in the cache that process.binding uses, so asking again gives the
  // same object.
  EXPECT_EQ("true", Run("process._linkedBinding('with_entry') === process.binding._cache.with_entry"));
  EXPECT_EQ("throws: Uncaught Error: Linked module has no declared entry point.",
            Run("process._linkedBinding('without_entry')"));
  EXPECT_EQ("throws: Uncaught Error: No such module: without_entry", Run("process.binding('without_entry')"))
      << "binding searches the built-in list only";
  // The three _linkedBinding calls above add nothing to the list. The single entry comes from
  // process.binding('without_entry'), which is listed even though its lookup fails.
  EXPECT_EQ("1", Run("String(process.moduleLoadList.length - listed)")) << "only binding lists";
}

TEST_F(EntryTest, ScriptHelpersBehaveLikeNewAndError) {
  CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
  // Reading cvjs first creates the Environment that holds the helpers used below.
  Run("cvjs; function Point(x) { this.x = x; } Point.prototype.twice = function() { return 2 * this.x; };");
  CefRefPtr<Environment> environment = FindEnvironment(page);
  CefRefPtr<CefV8Value> global = page->GetGlobal();
  // The constructor is passed as the receiver and its arguments as the argument list, so this
  // stands for new Point(21). Calling twice afterwards needs the prototype link and gives 2 * 21 =
  // 42.
  CefRefPtr<CefV8Value> point = environment->construct_helper()->ExecuteFunction(
      global->GetValue("Point"), {CefV8Value::CreateInt(21)});
  ASSERT_TRUE(point && point->IsObject());
  EXPECT_EQ(42, point->GetValue("twice")->ExecuteFunction(point, {})->GetIntValue());

  // The error maker returns its error, whereas the thrower throws: ExecuteFunction answers null
  // when the called function has thrown.
  CefRefPtr<CefV8Value> error =
      environment->error_maker()->ExecuteFunction(nullptr, {CefV8Value::CreateString("made")});
  ASSERT_TRUE(error && error->IsObject());
  EXPECT_EQ("made", error->GetValue("message")->GetStringValue().ToString());
  EXPECT_EQ(nullptr, environment->thrower()->ExecuteFunction(nullptr, {CefV8Value::CreateString("x")}));
}

// The listener throws on its first calls. If its own exceptions were reported back to it, seen
// would grow past 1 after a single script error; the limit of 5 keeps such a loop finite, so the
// test fails instead of hanging.
TEST_F(EntryTest, UncaughtExceptionsReachTheProcessListenersOnce) {
  Open("file:///tmp/page.html");
  Run("var seen = []; cvjs.process.on('uncaughtException', function(message) {"
      "  seen.push(message); if (seen.length < 5) throw new Error('listener ' + seen.length); });");
  renderer_.ExecuteScript(CefV8Context::GetCurrentContext(), "throw new Error('first')",
                          "file:///tmp/page.html", 0);
  EXPECT_EQ("1|Uncaught Error: first", Run("seen.length + '|' + seen.join(',')"));
  renderer_.ExecuteScript(CefV8Context::GetCurrentContext(), "throw 'plain'",
                          "file:///tmp/page.html", 0);
  // A thrown string has no "Error:" part in its message. Its place at index 1 also shows that the
  // listener stayed registered after throwing.
  EXPECT_EQ("Uncaught plain", Run("seen[1]"));
}

TEST_F(EntryTest, PagesWithoutRuntimeOrEmitIgnoreUncaughtExceptions) {
  CefRefPtr<CefV8Context> page = Open("file:///tmp/page.html");
  // cvjs has not been read on this page, so there is no Environment to report to.
  renderer_.ExecuteScript(page, "throw new Error('no runtime yet')", "file:///tmp/page.html", 0);
  // A number in place of emit cannot be called, and the report has to be dropped without harm to
  // the page.
  Run("cvjs.process.emit = 42;");
  renderer_.ExecuteScript(page, "throw new Error('no emit')", "file:///tmp/page.html", 0);
  EXPECT_EQ("object", Run("cvjs"));
}

}  // namespace
