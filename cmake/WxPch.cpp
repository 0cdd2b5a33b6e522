// The target that compiles the shared wxWidgets precompiled header.
