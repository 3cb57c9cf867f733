#pragma once
// A UTF-8 string laid out in the rectangle: font size in canvas units (the
// size of one line before lineSpacing), alignment, wrapping, optional best fit
// (the largest whole size between min and max that fits), outline and shadow.
// The layout (lines with their byte ranges and widths) is computed here with
// the world's TextMeasurer and kept until the text, its style or its rectangle
// changes, so a backend only places glyphs along the given lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class TextMeasurer;

class Text final : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };
    struct Line {
        uint32_t start = 0;  // byte offset into text()
        uint32_t length = 0; // bytes, trailing spaces excluded
        float width = 0.0f;  // canvas units at resolvedFontSize()
    };

    Text() : Graphic(Kind::Text) {}

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    const std::string& font() const { return _font; }
    void SetFont(std::string font);
    bool bold() const { return _bold; }
    void SetBold(bool on);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    HorizontalOverflow horizontalOverflow() const { return _hOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow verticalOverflow() const { return _vOverflow; }
    void SetVerticalOverflow(VerticalOverflow o);
    bool wrap() const { return _hOverflow == HorizontalOverflow::Wrap; }
    void SetWrap(bool on) {
        SetHorizontalOverflow(on ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow);
    }

    bool bestFit() const { return _bestFit; }
    float bestFitMinSize() const { return _bestMin; }
    float bestFitMaxSize() const { return _bestMax; }
    void SetBestFit(bool on, float minSize = 10.0f, float maxSize = 40.0f);

    bool outline() const { return _outline; }
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutline(bool on, Color color = Color::black(), float width = 2.0f);
    bool shadow() const { return _shadow; }
    Color shadowColor() const { return _shadowColor; }
    Vector2 shadowOffset() const { return _shadowOffset; }
    void SetShadow(bool on, Color color = Color(0, 0, 0, 0.5f), Vector2 offset = {2.0f, -2.0f});

    // --- layout at the current rectangle ---
    const std::vector<Line>& lines() const;
    // The size used after best fit.
    float resolvedFontSize() const;
    // Distance between line tops, lineSpacing included.
    float lineHeight() const;
    // Local top-left corner of line i's box (the rectangle's coordinates, relative to the pivot).
    Vector2 LineOrigin(int i) const;
    // Width of the longest line without wrapping, and height of the lines wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // Code points in text(), line breaks included.
    int characterCount() const;

private:
    const TextMeasurer& measurer() const;
    void Invalidate();
    friend class Canvas;
    void UpdateLayout() const;
    void UpdateLayout(Vector2 rectSize) const;
    // Lays the text out at size, wrapping at wrapWidth (<= 0: no wrap); returns the widest line.
    float LayOut(float size, float wrapWidth, std::vector<Line>& out) const;
    float MeasureRange(uint32_t start, uint32_t end, float size) const;
    float LineHeightAt(float size) const;

    std::string _text;
    std::string _font;
    float _fontSize = 32.0f;
    float _lineSpacing = 1.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalOverflow _hOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow _vOverflow = VerticalOverflow::Overflow;
    bool _bold = false;
    bool _bestFit = false;
    float _bestMin = 10.0f, _bestMax = 40.0f;
    bool _outline = false;
    Color _outlineColor = Color::black();
    float _outlineWidth = 2.0f;
    bool _shadow = false;
    Color _shadowColor{0, 0, 0, 0.5f};
    Vector2 _shadowOffset{2.0f, -2.0f};

    // Layout cache.
    mutable std::vector<Line> _lines;
    mutable std::vector<Line> _scratch;
    mutable Vector2 _layoutSize{-1.0f, -1.0f};
    mutable const TextMeasurer* _layoutMeasurer = nullptr;
    mutable uint32_t _layoutMeasurerVersion = 0;
    mutable bool _layoutDirty = true;
    mutable float _resolvedSize = 0.0f;
    mutable float _preferredWidth = 0.0f;
    mutable float _preferredHeight = 0.0f;
    mutable float _rectWidthForPreferred = -1.0f;
    mutable bool _preferredDirty = true;
};

} // namespace engine
