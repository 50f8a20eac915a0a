// Default ThreadSanitizer options of every test in a thread-sanitized build (TSAN_OPTIONS adds to
// them). Debian's Qt and GLib are built without the sanitizer: it cannot see
// their internal locks, so it would take their own objects, handed between
// threads under those locks (posted events, connections, event-loop wake-up
// descriptors), for races. ignore_noninstrumented_modules drops only the
// memory accesses made by calls from such libraries; their pthread calls
// still count as synchronisation, and every access from our code is checked.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
