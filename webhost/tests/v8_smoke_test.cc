// The unpacked libnode gives a working V8: an isolate runs a script.
#include <libplatform/libplatform.h>
#include <v8.h>

#include <gtest/gtest.h>

#include <memory>

// Brings V8 up in order, platform, engine, isolate, then context, evaluates one expression and
// tears it all down in reverse.
TEST(V8FromLibnode, RunsAScriptInAFreshIsolate) {
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  v8::V8::Initialize();
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(
      v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  // The isolate borrows this raw pointer, so the allocator must outlive isolate->Dispose().
  params.array_buffer_allocator = allocator.get();
  v8::Isolate* isolate = v8::Isolate::New(params);
  {
    // These scopes and handles must end with the block, before the isolate is disposed.
    v8::Isolate::Scope isolate_scope(isolate);
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope context_scope(context);
    // The parentheses add first, giving 42 and then "v42"; without them the result would be
    // "v402".
    v8::Local<v8::String> source = v8::String::NewFromUtf8Literal(isolate, "'v' + (40 + 2)");
    v8::Local<v8::Value> result =
        v8::Script::Compile(context, source).ToLocalChecked()->Run(context).ToLocalChecked();
    v8::String::Utf8Value text(isolate, result);
    EXPECT_STREQ("v42", *text);
  }
  isolate->Dispose();
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
}
