// Linked into the executables of sanitizer builds only: libraries are never unloaded.
// LeakSanitizer looks for leaks at exit, after SDL has unloaded the GL driver; the driver's
// blocks, still held by its own (now unmapped) globals, would then be reported as leaks from an
// unknown module that no suppression can name.
extern "C" int dlclose(void*) { return 0; }
