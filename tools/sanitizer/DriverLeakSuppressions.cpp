// The system's GL, X11 and D-Bus libraries keep a few allocations until exit
// by design; LeakSanitizer would report them as ours. Leaks in our code still fail.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n";
}

#include <dlfcn.h>
#include <initializer_list>

namespace {
// Mesa unloads its driver before the leak check runs, which leaves the
// driver's allocations with no module name to match; pin it in memory.
const bool kDriverPinned = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(path, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
} // namespace
