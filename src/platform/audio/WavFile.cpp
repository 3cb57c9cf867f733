/*
 * Turns a mono float clip into a complete 16-bit PCM WAV image in memory, then optionally writes
 * it to disk. The little helpers append to one growing byte vector, so the order of calls is the
 * file layout.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// Low half first, so the bytes come out little-endian on any host: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const std::uint32_t rate = static_cast<std::uint32_t>(std::max(clip.sampleRate, 1));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the
    // samples. 100 samples give 236 in a 244-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);       // chunk size
    Put16(out, 1);        // PCM
    Put16(out, 1);        // mono
    Put32(out, rate);     // frames per second
    Put32(out, rate * 2); // bytes per second
    Put16(out, 2);        // bytes per frame
    Put16(out, 16);       // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : clip.samples) {
        // NaN would pass through clamp, so non-finite samples, infinities included, become
        // silence.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both extremes within int16: -1 gives -32767, 0.5 gives 16384.
        const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool WriteWav(const std::string& path, const AudioClip& clip) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace engine
