// Linked into the windowed programs of sanitizer builds only. The GL driver is
// loaded with the window and unloaded with it; once its code is unmapped, the
// leak checker can neither scan its globals (what they point to looks leaked)
// nor name the library a stack came from. Keeping every loaded library mapped
// until exit makes the driver's memory reachable again and its frames nameable,
// so the leak check stays on for everything else and only the suppressions in
// lsan.supp apply.
#include <dlfcn.h>

extern "C" int dlclose(void*) {
    return 0;
}
