/*
 * Gives script objects indexed access to the memory of a ByteBlock. New objects carry the block as
 * user data and share one process-wide interceptor, which finds the block again on an indexed read
 * or write. Native callers go the other way, from a value to its block with BlockOf, or straight
 * to its bytes with BytesOf. Byte accesses here are checked against the block's size first.
 */
#include "src/buffer/buffer_object.h"

#include "cef/impl/v8_impl.h"
#include "src/buffer/index_argument.h"

#include <algorithm>

namespace {

// Script reaches a buffer's bytes through the direct half on every b[i];
// the engine layer's half stays for callers that hold the interceptor.
class ByteInterceptor : public CefV8Interceptor, public cef_impl::DirectIndexedAccess {
 public:
  bool Get(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length, uint32_t index,
           v8::Local<v8::Value>* result) override {
    ByteBlock* block = UserDataAs<ByteBlock>(user_data);
    // The index must lie in the object's window and in the block. With offset 4 and length 3 over
    // 10 bytes, index 2 reads block byte 6, while index 3 answers false and falls through to
    // ordinary properties.
    if (!block || index >= length || offset + index >= block->size()) return false;
    *result = v8::Integer::NewFromUnsigned(isolate, block->data()[offset + index]);
    return true;
  }
  bool Set(v8::Isolate* isolate, CefBase* user_data, size_t offset, size_t length, uint32_t index,
           v8::Local<v8::Value> value) override {
    ByteBlock* block = UserDataAs<ByteBlock>(user_data);
    // ByteOf runs only for an index in range. True is returned in either case, so an assignment
    // past the end does not create an ordinary property.
    if (block && index < length && offset + index < block->size())
      block->data()[offset + index] = ByteOf(isolate, value);
    return true;
  }
  CefRefPtr<CefBase> View(CefBase* user_data, size_t offset, size_t length) override {
    ByteBlock* block = UserDataAs<ByteBlock>(user_data);
    // The temporary reference from ByteBlock::View lasts until the returned CefRefPtr has taken
    // its own, so the new block outlives the get().
    return block ? ByteBlock::View(block, offset, length).get() : nullptr;
  }

  bool Get(int index, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
           CefString&) override {
    // A negative index turns into a huge unsigned one, -1 into 4294967295, and fails the range
    // check in GetByte. retval then becomes null.
    if (ByteBlock* block = BlockOf(object)) retval = GetByte(block, static_cast<uint32_t>(index));
    return true;
  }
  bool Set(int index, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
           CefString&) override {
    if (ByteBlock* block = BlockOf(object)) SetByte(block, static_cast<uint32_t>(index), value);
    return true;
  }
  IMPLEMENT_STATIC_REFCOUNTING();
};

ByteInterceptor& Interceptor() {
  // Static, because the objects that use it may live until the process ends.
  static ByteInterceptor interceptor;
  return interceptor;
}

}  // namespace

v8::MaybeLocal<v8::Object> NewBufferObject(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                           CefRefPtr<ByteBlock> block) {
  if (!block) return v8::MaybeLocal<v8::Object>();
  // The collector should see the memory an owning block keeps alive; views
  // add nothing of their own.
  const int external = block->owner() ? 0 : static_cast<int>(block->size());
  return cef_impl::NewInterceptedObjectDirect(isolate, context, &Interceptor(), block.get(), external,
                                             static_cast<uint32_t>(block->size()), &Interceptor());
}

v8::MaybeLocal<v8::Object> NewBufferView(v8::Isolate* isolate, v8::Local<v8::Context> context,
                                         v8::Local<v8::Object> of, size_t offset, size_t length) {
  return cef_impl::NewInterceptedViewDirect(isolate, context, of, static_cast<uint32_t>(offset),
                                            static_cast<uint32_t>(length));
}

void WrapByteBlock(CefRefPtr<ByteBlock> block, CefRefPtr<CefV8Value>& retval) {
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  // Without a current isolate and an entered context there is nowhere to create the object, so
  // retval stays as it was.
  if (!isolate || !isolate->InContext()) return;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> object;
  // Also false for a null block, which NewBufferObject answers with an empty handle.
  if (NewBufferObject(isolate, context, block).ToLocal(&object))
    retval = cef_impl::WrapValue(isolate, context, object);
}

ByteBlock* BlockOf(CefRefPtr<CefV8Value> value) {
  if (!value || !value->IsObject()) return nullptr;
  // The pointer is borrowed: it is good only while the object keeps its reference to the block.
  return UserDataAs<ByteBlock>(value->GetUserData().get());
}

ByteBlock* BlockOf(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> value) {
  if (value.IsEmpty() || !value->IsObject()) return nullptr;
  cef_impl::Tracker* tracker = cef_impl::Tracker::Find(isolate, context, value.As<v8::Object>());
  return tracker ? UserDataAs<ByteBlock>(tracker->user_data.get()) : nullptr;
}

bool BytesOf(v8::Local<v8::Value> value, BufferBytes* bytes) {
  if (value.IsEmpty() || !value->IsObject()) return false;
  CefBase* user_data;
  size_t offset, length;
  // Reads the window straight from the object, so a view needs no block of its own here.
  // user_data, offset and length are used only after this succeeds.
  if (!cef_impl::DirectWindowOf(value.As<v8::Object>(), &user_data, &offset, &length)) return false;
  ByteBlock* block = UserDataAs<ByteBlock>(user_data);
  if (!block) return false;
  // Offset is clamped first so that the subtraction below cannot wrap. A window of offset 8 and
  // length 5 over 10 bytes gives size 2.
  offset = std::min(offset, block->size());
  bytes->data = block->data() ? block->data() + offset : nullptr;
  bytes->size = std::min(length, block->size() - offset);
  return true;
}

CefRefPtr<CefV8Value> GetByte(ByteBlock* block, uint32_t index) {
  if (index >= block->size()) return nullptr;
  return CefV8Value::CreateUInt(block->data()[index]);
}

void SetByte(ByteBlock* block, uint32_t index, CefRefPtr<CefV8Value> value) {
  // Returns before ByteOf, so a value meant for an index past the end is not converted.
  if (index >= block->size()) return;
  block->data()[index] = ByteOf(value);
}
