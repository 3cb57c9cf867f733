#pragma once
// Glyph metrics for laying out UI text. Headless, ApproximateTextMeasurer
// estimates advances from the character class; a text renderer with real font
// metrics implements this interface and is installed with
// EventSystem::SetTextMeasurer, so layout, wrapping and best fit use its numbers.
#include <cstdint>
#include <string_view>

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Horizontal advance of one code point at fontSize (canvas units), in font `font` (empty: default).
    virtual float Advance(uint32_t codepoint, float fontSize, std::string_view font, bool bold) const = 0;
    // Distance between the tops of consecutive lines at fontSize, before lineSpacing.
    virtual float LineHeight(float fontSize, std::string_view font) const = 0;
};

class ApproximateTextMeasurer final : public TextMeasurer {
public:
    // Advances as fractions of the font size.
    static constexpr float kNarrow = 0.55f; // Latin letters, digits, punctuation
    static constexpr float kSpace = 0.3f;
    static constexpr float kWide = 1.0f; // CJK, kana, hangul, full-width forms, emoji
    static constexpr float kLineHeight = 1.2f;

    float Advance(uint32_t codepoint, float fontSize, std::string_view font, bool bold) const override;
    float LineHeight(float fontSize, std::string_view font) const override;

    static const ApproximateTextMeasurer& Instance();
    // Whether a line may break after this code point without a space (CJK text).
    static bool IsWide(uint32_t codepoint);
};

// Decodes one UTF-8 code point at text[i]; sets `length` (>= 1). Invalid bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t i, int& length);

} // namespace engine
