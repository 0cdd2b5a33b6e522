// The "natives" binding: the embedded library module texts, one string
// property per module id, in table order.
//
// The texts are static ASCII, so the engine gets them as external one-byte
// strings over the embedded bytes: nothing is copied or converted per page.
// The layer's CefV8Value::CreateString would copy into UTF-16, hence the
// direct use of the engine here.
#include "cef/impl/v8_impl.h"
#include "natives/natives_table.h"
#include "src/module_registry.h"

#include <v8.h>

#include <memory>
#include <vector>

namespace {

class EmbeddedText : public v8::String::ExternalOneByteStringResource {
 public:
  EmbeddedText(const char* data, size_t length) : data_(data), length_(length) {}
  const char* data() const override { return data_; }
  size_t length() const override { return length_; }
  // The bytes are static and the resource is kept for the whole program
  // (shared by every page), so the engine has nothing to free.
  void Dispose() override {}

 private:
  const char* data_;
  size_t length_;
};

// One resource per table entry, made on first use and never destroyed: a
// string of a page may still point at it while the engine shuts down.
const std::vector<EmbeddedText*>& Texts() {
  static const std::vector<EmbeddedText*>* texts = [] {
    auto* made = new std::vector<EmbeddedText*>;
    for (const NativeSource* entry = kNativeSources; entry->id; ++entry)
      made->push_back(new EmbeddedText(entry->source, entry->source_length));
    return made;
  }();
  return *texts;
}

void InitializeNativesBinding(CefRefPtr<CefV8Value>& exports, Environment*,
                              CefRefPtr<CefV8Context>, void*) {
  exports = CefV8Value::CreateObject(nullptr);
  v8::Isolate* isolate = v8::Isolate::GetCurrent();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> object = cef_impl::UnwrapValue(isolate, exports).As<v8::Object>();
  const std::vector<EmbeddedText*>& texts = Texts();
  for (size_t i = 0; i < texts.size(); ++i) {
    const NativeSource& entry = kNativeSources[i];
    v8::Local<v8::String> id =
        v8::String::NewFromOneByte(isolate, reinterpret_cast<const uint8_t*>(entry.id),
                                   v8::NewStringType::kInternalized,
                                   static_cast<int>(entry.id_length))
            .ToLocalChecked();
    v8::Local<v8::String> source = v8::String::NewExternalOneByte(isolate, texts[i]).ToLocalChecked();
    object->Set(context, id, source).Check();
  }
}

}  // namespace

HLV_MODULE_CONTEXT_AWARE_BUILTIN(natives, InitializeNativesBinding)
