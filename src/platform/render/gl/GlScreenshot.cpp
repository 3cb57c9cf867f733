/*
 * Copies the default framebuffer into a top-row-first RGBA8 array, which can then be written out
 * as a PNG.
 */
#include "platform/render/gl/GlScreenshot.h"

#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // A zero size leaves rgba empty and makes no GL call.
    if (width <= 0 || height <= 0) return;
    glFinish();
    // Framebuffer 0 stays bound afterwards, so a caller drawing offscreen has to bind its own
    // target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top; images run top to bottom.
    std::vector<uint8_t> tmp(row);
    // Swaps rows in pairs from the outside in; with height 5, rows 0 and 4 then 1 and 3 trade
    // places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The alpha left by blending would show as transparency in the image, so it is made opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The buffer may be larger than needed but not smaller, since the encoder reads height rows of
    // width * 4 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace engine
