#include "src/buffer/buffer_object.h"

namespace {

class ByteInterceptor : public CefV8Interceptor {
 public:
  bool Get(int index, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
           CefString&) override {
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
  static ByteInterceptor interceptor;
  return interceptor;
}

}  // namespace

void WrapByteBlock(CefRefPtr<ByteBlock> block, CefRefPtr<CefV8Value>& retval) {
  if (!block) return;
  CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr, &Interceptor());
  if (!object) return;
  object->SetUserData(block.get());
  object->SetValue("length", CefV8Value::CreateUInt(static_cast<uint32_t>(block->size())),
                   V8_PROPERTY_ATTRIBUTE_READONLY);
  // The collector should see the memory an owning block keeps alive; views
  // add nothing of their own.
  if (!block->owner() && block->size() > 0)
    object->AdjustExternallyAllocatedMemory(static_cast<int>(block->size()));
  retval = object;
}

ByteBlock* BlockOf(CefRefPtr<CefV8Value> value) {
  if (!value || !value->IsObject()) return nullptr;
  return UserDataAs<ByteBlock>(value->GetUserData().get());
}

CefRefPtr<CefV8Value> GetByte(ByteBlock* block, uint32_t index) {
  if (index >= block->size()) return nullptr;
  return CefV8Value::CreateUInt(block->data()[index]);
}

void SetByte(ByteBlock* block, uint32_t index, CefRefPtr<CefV8Value> value) {
  if (index >= block->size()) return;
  block->data()[index] = static_cast<uint8_t>(value ? value->GetUIntValue() : 0);
}
