#pragma once
// Reading the drawn frame back and saving it as PNG (screenshots, window tests).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads the current framebuffer (the back buffer before it is presented) as RGBA8, top row first.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);
// Writes RGBA8 pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
