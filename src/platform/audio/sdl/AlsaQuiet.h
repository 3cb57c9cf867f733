#pragma once
// While alive, the ALSA library keeps its own error lines to itself. SDL probes
// ALSA when it looks for a sound device; on a machine without a sound card
// (a server, CI, a virtual display) that probe prints a screen of library lines
// to stderr that only say "no device". The caller reports the outcome in its
// own words instead. ALSA is reached through the dynamic loader, never linked:
// where the library is absent this does nothing. Its default handler comes back
// on destruction, so errors after the probe are printed as ALSA prints them.
namespace engine {

class AlsaQuiet {
public:
    AlsaQuiet();
    ~AlsaQuiet();
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

    // True when ALSA was found and its error lines are being dropped.
    bool active() const { return _setHandler != nullptr; }

private:
    using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                             ...);
    using SetHandler = int (*)(Handler);

    void* _library = nullptr;
    SetHandler _setHandler = nullptr;
};

} // namespace engine
