// LeakSanitizer's exit scan of thread-local storage crashes in this program ("Tracer caught signal
// 11") once the GL driver has come and gone: it walks dynamic thread-local blocks the driver's
// threads left behind. Thread-local storage is not scanned here. That can only add reports (a
// block held from thread-local storage alone would read as leaked), never hide one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}
#endif
