/*
 * Checks that an AlsaQuiet object silences ALSA's error printing while it lives and that the
 * printing returns once it is destroyed.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "platform/audio/sdl/AlsaQuiet.h"

namespace {

// Opens a playback device that cannot exist; ALSA reports it through its error handler.
std::string AlsaLinesOfABadOpen(void* alsa) {
    using Open = int (*)(void** pcm, const char* name, int stream, int mode);
    // The fallback text is neither empty nor contains "ALSA lib", so a missing symbol fails both
    // checks of the test.
    auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
    if (!open) return "no snd_pcm_open";
    testing::internal::CaptureStderr();
    void* pcm = nullptr;
    int rc = open(&pcm, "no-such-device-here", 0, 0);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_LT(rc, 0);
    return printed;
}

} // namespace

TEST(AlsaQuiet, DropsTheLibraryLinesWhileAliveAndRestoresThemAfter) {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
    {
        // The inner scope ends this object's life before the second open.
        engine::AlsaQuiet quiet;
        EXPECT_TRUE(quiet.active());
        EXPECT_EQ(AlsaLinesOfABadOpen(alsa), "");
    }
    EXPECT_NE(AlsaLinesOfABadOpen(alsa).find("ALSA lib"), std::string::npos);
    dlclose(alsa);
}
