#include "platform/audio/sdl/AlsaQuiet.h"

#include <dlfcn.h>

namespace engine {

namespace {
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

AlsaQuiet::AlsaQuiet() {
    // The same instance SDL loads later: the loader hands out one copy per process.
    _library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!_library) return;
    _setHandler = reinterpret_cast<SetHandler>(dlsym(_library, "snd_lib_error_set_handler"));
    if (_setHandler) _setHandler(&DropAlsaError);
}

AlsaQuiet::~AlsaQuiet() {
    if (_setHandler) _setHandler(nullptr); // ALSA's default: print to stderr
    if (_library) dlclose(_library);
}

} // namespace engine
