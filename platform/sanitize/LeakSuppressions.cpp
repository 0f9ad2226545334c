// Linked into every program of a sanitizer build. SDL's audio start-up lets the system's
// D-Bus library keep a buffer for the life of the process, and Mesa's driver keeps a few
// blocks of its own (the game keeps the driver loaded, so that its name is known at exit);
// those are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_dri.so\n"; }
