#pragma once
// UI text metrics from the real fonts, so UI layout, wrapping and best fit
// match what the GL backend draws.
#include "platform/text/FontLibrary.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

class DesktopTextMeasurer final : public TextMeasurer {
public:
    explicit DesktopTextMeasurer(FontLibrary& fonts) : _fonts(fonts) {}

    float Advance(uint32_t codepoint, float fontSize, std::string_view font, bool bold) const override {
        return _fonts.Advance(codepoint, fontSize, font, bold);
    }
    float LineHeight(float fontSize, std::string_view font) const override {
        return _fonts.LineHeight(fontSize, font);
    }

private:
    FontLibrary& _fonts;
};

} // namespace engine
