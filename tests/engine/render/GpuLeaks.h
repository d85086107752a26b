// Mesa's drivers keep allocations past eglTerminate, from libraries they have unloaded by the time
// LeakSanitizer looks, so no suppression can name them: tests that drive the GPU ignore leaks
// while they do.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct IgnoreDriverLeaks {
    IgnoreDriverLeaks() { __lsan_disable(); }
    ~IgnoreDriverLeaks() { __lsan_enable(); }
    IgnoreDriverLeaks(const IgnoreDriverLeaks&) = delete;
    IgnoreDriverLeaks& operator=(const IgnoreDriverLeaks&) = delete;
};
#else
struct IgnoreDriverLeaks {
    IgnoreDriverLeaks() {} // user-provided, so that a scope guard of this type is not an unused variable
};
#endif
