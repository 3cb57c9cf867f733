#pragma once
// World-space text: a UTF-8 string laid out in the object's XY plane, centred
// vertically on the origin and aligned horizontally by `alignment`. Headless it
// keeps the data and an estimated size; a text renderer with real glyph
// metrics reports the measured size through SetMeasuredSize.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/Renderer.h"

namespace engine {

class TextLabel : public Renderer {
public:
    enum class Alignment { Left, Center, Right };
    // Estimated advance of one character, as a fraction of fontSize.
    static constexpr float kEstimatedAdvance = 0.55f;

    TextLabel() : Renderer(Kind::Text) {}
    explicit TextLabel(std::string_view text, float fontSize = 1.0f);

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    // Height of one line in metres.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment a);
    // Extra space between lines, as a multiple of fontSize (1 = none).
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    Color color = Color::white();
    Color outlineColor = Color::black();
    // Outline thickness as a fraction of fontSize (0 = no outline).
    float outlineWidth = 0.0f;
    // Font family; empty uses the default font.
    std::string fontName;

    // Code points of the text (line breaks included) and lines.
    int characterCount() const { return _characters; }
    int lineCount() const { return _lines; }
    // Code points that draw something (not spaces or line breaks).
    int glyphCount() const { return _glyphs; }
    // Bumped when the layout may change (text, size, alignment, spacing).
    uint32_t version() const { return _version; }

    // Size of the text block in metres: measured when a text renderer reported it, else estimated.
    Vector2 size() const;
    void SetMeasuredSize(Vector2 size);

    const char* defaultShader() const override { return "Text"; }
    Bounds localBounds() const override;

private:
    void Relayout();

    std::string _text;
    float _fontSize = 1.0f;
    float _lineSpacing = 1.0f;
    Alignment _alignment = Alignment::Center;
    int _characters = 0;
    int _lines = 0;
    int _glyphs = 0;
    int _longestLine = 0;
    Vector2 _measured;
    bool _hasMeasured = false;
    uint32_t _version = 1;
};

} // namespace engine
