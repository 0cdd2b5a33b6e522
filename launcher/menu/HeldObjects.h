#pragma once
// Taking down an object a menu holds by pointer. The pointer is cleared
// before the object goes, so callbacks its teardown triggers never reach it
// through the holder again.

namespace zaq {

// For what the holder only borrows (animators, windows, views).
template <class T>
void DestroyHeld(T*& held) {
  if (T* object = held) {
    held = nullptr;
    object->Destroy();
  }
}

// For what the holder owns a reference to (indicator, panel, tray).
template <class T>
void DestroyAndRelease(T*& held) {
  if (T* object = held) {
    held = nullptr;
    object->Destroy();
    object->Release();
  }
}

}  // namespace zaq
