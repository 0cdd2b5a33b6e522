// A library that exports nothing sound playback asks for: the test installs
// it under ALSA's soname.
extern "C" int hlv_empty_library_marker() { return 0; }
