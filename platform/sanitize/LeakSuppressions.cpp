// Linked into every program of a sanitizer build. SDL's audio start-up lets the system's
// D-Bus library keep a buffer for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
