// Value semantics the bindings rely on, against a real isolate.
#include "renderer_fixture.h"

#include "cef/cef_task.h"
#include "cef/cef_v8.h"
#include "cef/impl/v8_impl.h"

#include <cmath>
#include <string>
#include <thread>

namespace {

// One script number and what each getter must answer for it. Where is_int is false, both integer
// getters answer 0.
struct NumberCase {
  const char* script;
  bool is_int;  // IsInt() and IsUInt() alike
  int32_t int_value;
  uint32_t uint_value;
  double double_value;
};

TEST_F(RendererTest, NumberKindIsFixedAtWrapTimeAndIntFieldsAreShared) {
  // A whole number counts as an integer if it fits int32 or uint32, and both getters read the same
  // 32 bits. So -1 reads unsigned as 4294967295, and 3e9 reads signed as 3000000000 - 4294967296 =
  // -1294967296. Math.pow(2, 32) fits neither range and is only a double.
  const NumberCase cases[] = {
      {"-1", true, -1, 4294967295u, -1},
      {"Math.pow(2, 31)", true, INT32_MIN, 2147483648u, 2147483648.0},
      {"3e9", true, -1294967296, 3000000000u, 3e9},
      {"Math.pow(2, 32)", false, 0, 0, 4294967296.0},
      {"2.5", false, 0, 0, 2.5},
      {"NaN", false, 0, 0, NAN},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.script);
    CefRefPtr<CefV8Value> value = Eval(c.script);
    EXPECT_EQ(c.is_int, value->IsInt());
    EXPECT_EQ(c.is_int, value->IsUInt());
    // Holds for integers too: every number answers as a double.
    EXPECT_TRUE(value->IsDouble());
    EXPECT_EQ(c.int_value, value->GetIntValue());
    EXPECT_EQ(c.uint_value, value->GetUIntValue());
    // NaN is unequal to itself, so EXPECT_EQ could not pass.
    if (std::isnan(c.double_value))
      EXPECT_TRUE(std::isnan(value->GetDoubleValue()));
    else
      EXPECT_EQ(c.double_value, value->GetDoubleValue());
  }
}

TEST_F(RendererTest, AttributesAreSeenFromScript) {
  struct Case {
    int attribute;
    bool writable, enumerable, configurable;
  };
  // The attribute is a bit set: 1 takes away writable, 2 enumerable and 4 configurable, so 5 is
  // read-only and non-deletable at once.
  const Case cases[] = {{0, true, true, true},    {1, false, true, true},
                        {2, true, false, true},   {4, true, true, false},
                        {5, false, true, false}};
  CefRefPtr<CefV8Value> global = context_->GetGlobal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    // Each case gets a property of its own, as a read-only or non-deletable one left by an earlier
    // case would get in the way. The checks after the loop rely on the name p5.
    std::string name = "p" + std::to_string(c.attribute);
    ASSERT_TRUE(global->SetValue(name, CefV8Value::CreateInt(7),
                                 static_cast<CefV8PropertyAttribute>(c.attribute)));
    std::string d = "Object.getOwnPropertyDescriptor(this, '" + name + "')";
    EXPECT_EQ(c.writable, Eval(d + ".writable")->GetBoolValue());
    EXPECT_EQ(c.enumerable, Eval(d + ".enumerable")->GetBoolValue());
    EXPECT_EQ(c.configurable, Eval(d + ".configurable")->GetBoolValue());
  }
  // Read-only and non-deletable: sloppy script can neither change nor delete.
  EXPECT_EQ(7, Eval("p5 = 9; delete this.p5; p5")->GetIntValue());
  // Strict code must throw where sloppy code is ignored. The function keeps 'use strict' to
  // itself, and the expression yields false if the write goes through.
  EXPECT_TRUE(Eval("try { (function() { 'use strict'; p5 = 1; })(); false } catch (e) { e instanceof TypeError }")
                  ->GetBoolValue());
}

TEST_F(RendererTest, OrdinarySetRunsScriptSetters) {
  Eval("var seen; this.o = { set x(v) { seen = v; } };");
  CefRefPtr<CefV8Value> object = context_->GetGlobal()->GetValue("o");
  // Without attributes SetValue acts like a script assignment: it runs the setter and does not
  // replace the accessor with a plain value.
  ASSERT_TRUE(object->SetValue("x", CefV8Value::CreateString("through setter"),
                               V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ("through setter", Eval("seen")->GetStringValue().ToString());
}

// Counts destructions and notes the thread of the last one.
class Tally : public CefBase {
 public:
  // Kept outside the Tally so the count can be read after the object is gone; it has to outlive
  // every Tally that points to it.
  struct Record {
    int destroyed = 0;
    std::thread::id thread;
  };
  explicit Tally(Record* record) : record_(record) {}
  ~Tally() override {
    ++record_->destroyed;
    record_->thread = std::this_thread::get_id();
  }

 private:
  Record* record_;
  IMPLEMENT_REFCOUNTING(Tally);
};

TEST_F(RendererTest, UserDataLivesUntilCollection) {
  Tally::Record record;
  {
    // The block ends this handle's life before the collection, leaving the global property as the
    // only thing that keeps the object.
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr);
    ASSERT_TRUE(object->SetUserData(new Tally(&record)));
    // The answer is the new total, and a fresh object starts from zero.
    EXPECT_EQ(1000, object->AdjustExternallyAllocatedMemory(1000));
    context_->GetGlobal()->SetValue("kept", object, V8_PROPERTY_ATTRIBUTE_NONE);
  }
  CollectGarbage();
  EXPECT_EQ(0, record.destroyed) << "still reachable from script";
  EXPECT_TRUE(context_->GetGlobal()->GetValue("kept")->GetUserData() != nullptr);
  // Removes the last reference, so the next collection may take the object and its user data.
  Eval("kept = null;");
  CollectGarbage();
  EXPECT_EQ(1, record.destroyed);
}

// Objects the engine collects by itself finish their clean-up after the
// collection; what is still unfinished when the renderer ends is finished
// then, so no user data outlives the renderer.
TEST(RendererTeardown, ReleasesTheUserDataOfEveryObject) {
  // Large enough that V8 starts collecting on its own during the loop, which the check after it
  // confirms.
  constexpr int kObjects = 100000;
  Tally::Record record;
  {
    RendererThread renderer("", nullptr);
    CefRefPtr<CefV8Context> context = renderer.CreateContext(new TestFrame("file:///tmp/page.html"));
    context->Enter();
    // The temporary handle goes at the end of each statement, so every object is garbage at once.
    for (int i = 0; i < kObjects; ++i) CefV8Value::CreateObject(nullptr)->SetUserData(new Tally(&record));
    EXPECT_GT(record.destroyed, 0) << "collections ran while the objects were made";
    context->Exit();
  }
  // Checked after the renderer's destructor, which has to finish the clean-ups that were still
  // pending.
  EXPECT_EQ(kObjects, record.destroyed);
}

TEST_F(RendererTest, UserDataIsReleasedWithItsContext) {
  Tally::Record record;
  CefRefPtr<CefV8Value> object = CefV8Value::CreateFunction("f", nullptr);
  EXPECT_FALSE(object) << "a function needs a handler";
  object = CefV8Value::CreateArray(2);
  ASSERT_TRUE(object->SetUserData(new Tally(&record)));
  context_->GetGlobal()->SetValue("kept", object, V8_PROPERTY_ATTRIBUTE_NONE);
  // Exited before the release. The fixture's destructor then finds the context invalid and does
  // not exit it again.
  context_->Exit();
  renderer_.ReleaseContext(context_);
  // Released with no collection, although the script global and the handle here both still refer
  // to the array.
  EXPECT_EQ(1, record.destroyed);
  EXPECT_FALSE(object->IsValid());
  EXPECT_FALSE(context_->IsValid());
  // Exactly one callback, and it saw a valid context: the handler is told before the invalidation.
  EXPECT_EQ(std::vector<bool>{true}, handler_->released_while_valid);
}

TEST_F(RendererTest, ScriptMadeObjectsCarryNoUserData) {
  // Typed arrays and array buffers have internal fields of their own, like
  // the layer's intercepted objects.
  for (const char* code : {"({})", "new Uint8Array(4)", "new ArrayBuffer(8)", "new DataView(new ArrayBuffer(8))"}) {
    // A fresh record per object, so the count of 1 belongs to this refusal alone.
    Tally::Record record;
    CefRefPtr<CefV8Value> object = Eval(code);
    EXPECT_FALSE(object->IsUserCreated()) << code;
    EXPECT_FALSE(object->SetUserData(new Tally(&record))) << code;
    EXPECT_EQ(1, record.destroyed) << code << ": refused user data is released at once";
  }
  // Nor does a native object of another template with two fields in use.
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  // Raw V8 handles made directly in a test need a scope of their own.
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::ObjectTemplate> foreign_template = v8::ObjectTemplate::New(isolate);
  foreign_template->SetInternalFieldCount(2);
  v8::Local<v8::Object> foreign = foreign_template->NewInstance(context).ToLocalChecked();
  // Any two aligned addresses will do. They fill the fields, so that the object cannot be told
  // apart merely by empty ones.
  static int first = 1, second = 2;
  foreign->SetAlignedPointerInInternalField(0, &first);
  foreign->SetAlignedPointerInInternalField(1, &second);
  CefRefPtr<CefV8Value> wrapped = cef_impl::WrapValue(isolate, context, foreign);
  EXPECT_FALSE(wrapped->IsUserCreated());
  EXPECT_FALSE(wrapped->GetUserData());
}

class Thrower : public CefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    // A non-empty exception text is thrown into the calling script as an Error with that message,
    // even though the method returns true.
    if (arguments.empty()) {
      exception = "no arguments for " + name.ToString();
    } else {
      retval = CefV8Value::CreateInt(arguments[0]->GetIntValue() * 2);
    }
    return true;
  }
  IMPLEMENT_REFCOUNTING(Thrower);
};

TEST_F(RendererTest, NativeFunctionsAnswerOrThrowAnError) {
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction("twice", new Thrower);
  context_->GetGlobal()->SetValue("twice", function, V8_PROPERTY_ATTRIBUTE_NONE);
  EXPECT_EQ(42, Eval("twice(21)")->GetIntValue());
  EXPECT_EQ("Error: no arguments for twice",
            Eval("try { twice() } catch (e) { String(e) }")->GetStringValue().ToString());
  EXPECT_EQ("twice", function->GetFunctionName().ToString());
  // The script caught the error itself, so it never counted as uncaught.
  EXPECT_TRUE(handler_->uncaught.empty());
}

TEST_F(RendererTest, ExecuteFunctionSwallowsAnExceptionAndReportsItOnce) {
  CefRefPtr<CefV8Value> function = Eval("(function() { throw new Error('boom'); })");
  CefRefPtr<CefV8Value> result = function->ExecuteFunction(nullptr, {});
  // A null result is the only sign of the exception the caller gets; its text goes to the handler,
  // once.
  EXPECT_FALSE(result);
  EXPECT_EQ(std::vector<std::string>{"Uncaught Error: boom"}, handler_->uncaught);
}

TEST_F(RendererTest, ExecuteFunctionPassesThisAndArguments) {
  CefRefPtr<CefV8Value> function = Eval("(function(a, b) { return this.base + a + b; })");
  CefRefPtr<CefV8Value> receiver = Eval("({ base: 'x' })");
  // 4000000000 lies beyond int32 and would print as -294967296 if it were passed as signed. The
  // string base turns every + into concatenation, so the digits show up as they are.
  CefRefPtr<CefV8Value> result = function->ExecuteFunction(
      receiver, {CefV8Value::CreateUInt(4000000000u), CefV8Value::CreateString("y")});
  ASSERT_TRUE(result);
  EXPECT_EQ("x4000000000y", result->GetStringValue().ToString());
}

// The direct call takes V8 arguments as they are (an unsigned beyond int32,
// undefined) and otherwise behaves as ExecuteFunction: the receiver, a
// swallowed and once-reported exception, null for a value that is no function.
TEST_F(RendererTest, ExecuteFunctionDirectCallsAsExecuteFunctionDoes) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Value> arguments[] = {v8::Integer::NewFromUnsigned(isolate, 4000000000u),
                                      v8::Undefined(isolate)};
  CefRefPtr<CefV8Value> receiver = Eval("({ base: 'x' })");
  // Adding arguments.length shows that the trailing undefined was really passed: it is counted,
  // giving 2.
  CefRefPtr<CefV8Value> joined = cef_impl::ExecuteFunctionDirect(
      Eval("(function(a, b) { return this.base + a + b + arguments.length; })"), receiver, 2,
      arguments);
  ASSERT_TRUE(joined);
  EXPECT_EQ("x4000000000undefined2", joined->GetStringValue().ToString());

  EXPECT_FALSE(cef_impl::ExecuteFunctionDirect(
      Eval("(function() { throw new Error('boom'); })"), nullptr, 0, nullptr));
  EXPECT_EQ(std::vector<std::string>{"Uncaught Error: boom"}, handler_->uncaught);
  // Neither a plain object nor a number is callable, and both answer null.
  EXPECT_FALSE(cef_impl::ExecuteFunctionDirect(Eval("({})"), nullptr, 0, nullptr));
  EXPECT_FALSE(cef_impl::ExecuteFunctionDirect(CefV8Value::CreateInt(1), nullptr, 0, nullptr));
}

TEST_F(RendererTest, GetValueAnswersNullWhenAGetterThrows) {
  CefRefPtr<CefV8Value> object = Eval("({ get bad() { throw new Error('getter'); }, good: 1 })");
  // Null stands for the failed read; the other property of the same object stays readable.
  EXPECT_FALSE(object->GetValue("bad"));
  EXPECT_EQ(1, object->GetValue("good")->GetIntValue());
  EXPECT_EQ(std::vector<std::string>{"Uncaught Error: getter"}, handler_->uncaught);
}

TEST_F(RendererTest, ValueReleasedOnAForeignThreadIsDeletedOnTheRendererThread) {
  Tally::Record record;
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr);
  object->SetUserData(new Tally(&record));
  // The closure takes over the only reference, so the last release happens on the foreign thread.
  std::thread foreign([moved = std::move(object)]() mutable { moved = nullptr; });
  foreign.join();
  CollectGarbage();
  EXPECT_EQ(0, record.destroyed) << "the handle still holds the object until the renderer runs";
  // Lets go of the handle here, on the renderer thread; only then can a collection take the
  // object.
  renderer_.RunPendingTasks();
  CollectGarbage();
  EXPECT_EQ(1, record.destroyed);
  EXPECT_EQ(std::this_thread::get_id(), record.thread);
}

TEST_F(RendererTest, EvalReportsExceptionsWithoutTheUncaughtHandler) {
  CefRefPtr<CefV8Value> result;
  CefRefPtr<CefV8Exception> exception;
  EXPECT_FALSE(context_->Eval("throw new TypeError('bad')", result, exception));
  ASSERT_TRUE(exception);
  EXPECT_EQ("Uncaught TypeError: bad", exception->GetMessage().ToString());
  // Unlike ExecuteFunction, Eval hands the exception to its caller, so the handler hears nothing.
  EXPECT_TRUE(handler_->uncaught.empty());
  // Indirect eval: the code sees the global scope, not a caller's locals.
  EXPECT_TRUE(context_->Eval("var declared = 5; declared", result, exception));
  // A var declared by the evaluated code becomes a property of the global object.
  EXPECT_EQ(5, context_->GetGlobal()->GetValue("declared")->GetIntValue());
  // The page's own eval plays no part.
  EXPECT_TRUE(context_->Eval("eval = null; (function() { return declared * 2; })", result, exception));
  // The function still works after the page overwrote eval: 5 * 2 = 10.
  EXPECT_EQ(10, result->ExecuteFunction(nullptr, {})->GetIntValue());
  // Code that does not even parse is reported the same way as a thrown error.
  EXPECT_FALSE(context_->Eval("(", result, exception));
  ASSERT_TRUE(exception);
  EXPECT_EQ("Uncaught SyntaxError: Unexpected end of input", exception->GetMessage().ToString());
}

// Indexed access over four native bytes: index 3 throws, larger indices are
// left to the object's ordinary properties.
class ByteInterceptor : public CefV8Interceptor {
 public:
  // Returning true with neither a value nor an exception, as for index 4 and above, leaves the
  // read to the ordinary properties.
  bool Get(int index, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval,
           CefString& exception) override {
    if (index == 3) exception = "index 3 is sealed";
    else if (index < 3) retval = CefV8Value::CreateUInt(bytes[index]);
    return true;
  }
  // True claims the write, so an index outside the array is swallowed and creates no ordinary
  // property.
  bool Set(int index, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value> value,
           CefString&) override {
    if (index < 3) bytes[index] = static_cast<uint8_t>(value->GetUIntValue());
    return true;
  }
  uint8_t bytes[3] = {10, 20, 30};
  IMPLEMENT_REFCOUNTING(ByteInterceptor);
};

TEST_F(RendererTest, InterceptedIndicesReachNativeCodeAndStayOutOfTheKeys) {
  CefRefPtr<ByteInterceptor> interceptor = new ByteInterceptor;
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr, interceptor);
  // An ordinary property, set natively; it is the only name script lists later, since the
  // intercepted indices are not keys.
  object->SetValue("length", CefV8Value::CreateUInt(3), V8_PROPERTY_ATTRIBUTE_READONLY);
  context_->GetGlobal()->SetValue("bytes", object, V8_PROPERTY_ATTRIBUTE_NONE);
  EXPECT_EQ("10,20,30", Eval("[bytes[0], bytes[1], bytes[2]].join()")->GetStringValue().ToString());
  // Sets are taken, in range or not; the native side keeps the low byte.
  EXPECT_EQ(44, Eval("bytes[1] = 300; bytes[7] = 1; bytes[1]")->GetIntValue());
  EXPECT_EQ(44, interceptor->bytes[1]);
  // The write to index 7 was claimed but stored nowhere, so the read finds nothing.
  EXPECT_EQ("undefined", Eval("typeof bytes[7]")->GetStringValue().ToString());
  EXPECT_EQ("length", Eval("Object.getOwnPropertyNames(bytes).join()")->GetStringValue().ToString());
  EXPECT_EQ("Error: index 3 is sealed",
            Eval("try { bytes[3] } catch (e) { String(e) }")->GetStringValue().ToString());
  // Its user data is found again from the script value.
  CefRefPtr<CefBase> data = new ByteInterceptor;
  ASSERT_TRUE(object->SetUserData(data));
  EXPECT_TRUE(Eval("bytes")->IsUserCreated());
  // The very same native object comes back, not a copy.
  EXPECT_EQ(data.get(), Eval("bytes")->GetUserData().get());
  // Objects of one context share one template; another kind of object is untouched.
  CefRefPtr<CefV8Value> second = CefV8Value::CreateObject(nullptr, new ByteInterceptor);
  context_->GetGlobal()->SetValue("second", second, V8_PROPERTY_ATTRIBUTE_NONE);
  EXPECT_EQ(10, Eval("second[0]")->GetIntValue());
  // On an ordinary object the indexed write is stored as usual, untouched by any interceptor.
  EXPECT_EQ(5, Eval("var plain = {}; plain[0] = 5; plain[0]")->GetIntValue());
}


// Bytes that direct objects show; a view's own user data is a copy of its
// window, so that the test can tell whose bytes an access reached.
class ShownBytes : public CefBase {
 public:
  // alive counts the existing instances, copies made by View included, so the test can follow
  // their lifetimes.
  ShownBytes(std::string text, int* alive) : text(std::move(text)), alive_(alive) { ++*alive_; }
  ~ShownBytes() override { --*alive_; }
  std::string text;

 private:
  int* alive_;
  IMPLEMENT_REFCOUNTING(ShownBytes);
};

class DirectBytes : public cef_impl::DirectIndexedAccess {
 public:
  explicit DirectBytes(int* alive) : alive_(alive) {}
  // offset and length describe the window within the text of user_data, and index counts from the
  // window's start. With offset 2, index 3 reads text[5].
  bool Get(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length, uint32_t index,
           v8::Local<v8::Value>* result) override {
    const std::string& text = dynamic_cast<ShownBytes*>(user_data)->text;
    // Checks the window's end and the text's end; false leaves the element undefined.
    if (index >= length || offset + index >= text.size()) return false;
    *result = v8::Integer::New(isolate, text[offset + index]);
    return true;
  }
  bool Set(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length, uint32_t index,
           v8::Local<v8::Value> value) override {
    std::string& text = dynamic_cast<ShownBytes*>(user_data)->text;
    if (index < length && offset + index < text.size())
      text[offset + index] = static_cast<char>(value->Int32Value(isolate->GetCurrentContext()).FromJust());
    // Writes outside the window are claimed as well, so they neither change a byte nor add a
    // property.
    return true;
  }
  // Copies just the window into a new object, so later writes to the original no longer show in
  // it.
  CefRefPtr<CefBase> View(CefBase* user_data, size_t offset, size_t length) override {
    return new ShownBytes(dynamic_cast<ShownBytes*>(user_data)->text.substr(offset, length), alive_);
  }

 private:
  int* alive_;
};

TEST_F(RendererTest, DirectViewsShowAWindowOfTheirObjectUntilTheyNeedUserDataOfTheirOwn) {
  int alive = 0;
  // Made outside the block because the script objects go on using it until the last collection.
  DirectBytes direct(&alive);
  {
    v8::Isolate* isolate = v8::Isolate::GetCurrent();
    v8::HandleScope scope(isolate);
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Object> whole, view, inner;
    ASSERT_TRUE(cef_impl::NewInterceptedObjectDirect(isolate, context, nullptr, new ShownBytes("abcdefgh", &alive),
                                                     0, 8, &direct)
                    .ToLocal(&whole));
    ASSERT_TRUE(cef_impl::NewInterceptedViewDirect(isolate, context, whole, 2, 4).ToLocal(&view));
    // Offsets add up: view starts at 2 and inner 1 further, so inner covers bytes 3 and 4 of the
    // whole, 'd' and 'e' (100 and 101).
    ASSERT_TRUE(cef_impl::NewInterceptedViewDirect(isolate, context, view, 1, 2).ToLocal(&inner));
    v8::Local<v8::Object> plain = v8::Object::New(isolate);
    // Only an intercepted object can be viewed; a plain one gives an empty handle.
    EXPECT_TRUE(cef_impl::NewInterceptedViewDirect(isolate, context, plain, 0, 1).IsEmpty());
    // The local handles end with this block, so from then on these globals are what keeps the
    // objects alive.
    context->Global()->Set(context, cef_impl::ToV8String(isolate, "whole"), whole).Check();
    context->Global()->Set(context, cef_impl::ToV8String(isolate, "view"), view).Check();
    context->Global()->Set(context, cef_impl::ToV8String(isolate, "inner"), inner).Check();
  }
  EXPECT_EQ(1, alive) << "a view has no user data of its own";
  // A view of a view shows the first object's bytes; nothing past a
  // window's end is read, and assignments there are taken but go nowhere.
  EXPECT_EQ("4,2,99,102,undefined,100,101,undefined",
            Eval("[view.length, inner.length, view[0], view[3], typeof view[4], inner[0], inner[1], typeof inner[2]]"
                 ".join()")->GetStringValue().ToString());
  // view[1] is byte 3 of the whole and becomes 88, 'X'. view[4] and inner[2] would be bytes 6 and
  // 5, but lie past their windows, so 103 and 102 remain.
  Eval("view[1] = 88; view[4] = 89; inner[2] = 90;");
  EXPECT_EQ("88,103,102", Eval("[whole[3], whole[6], whole[5]].join()")->GetStringValue().ToString());
  EXPECT_EQ("length", Eval("Object.getOwnPropertyNames(inner).join()")->GetStringValue().ToString());
  // The length is read-only, and sloppy script ignores the assignment.
  EXPECT_EQ(4, Eval("view.length = 9; view.length")->GetIntValue());
  // Asked for its user data, a view gets the View of its window and keeps it.
  CefRefPtr<CefBase> own = Eval("inner")->GetUserData();
  ASSERT_TRUE(own);
  // The copy is made when first asked for, so it already holds the 'X' written through view.
  EXPECT_EQ("Xe", dynamic_cast<ShownBytes*>(own.get())->text);
  EXPECT_EQ(own.get(), Eval("inner")->GetUserData().get());
  // The whole object's bytes and the copy that inner now owns.
  EXPECT_EQ(2, alive);
  // Drops the test's own reference, which would keep the copy alive past the collection below.
  own = nullptr;
  // From then on it shows its own user data.
  Eval("whole[4] = 122;");
  // view[2] is byte 4 of the whole and shows the new 122; inner[1] reads its own copy and still
  // gives 'e', 101.
  EXPECT_EQ("122,101", Eval("[view[2], inner[1]].join()")->GetStringValue().ToString());
  // A view keeps what it shows alive.
  Eval("whole = null; inner = null;");
  CollectGarbage();
  // inner's copy is gone, while the original bytes stay because view still shows them.
  EXPECT_EQ(1, alive);
  EXPECT_EQ(122, Eval("view[2]")->GetIntValue());
  Eval("view = null;");
  CollectGarbage();
  EXPECT_EQ(0, alive);
}

}  // namespace
