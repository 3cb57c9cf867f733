/*
 * Breaks a UTF-8 string into measured lines and caches the result. Setters mark the caches stale,
 * and the layout getters call UpdateLayout, which does the work only when the text, style,
 * rectangle size or measurer has changed. LayOut does all the line breaking: for the final lines,
 * for best-fit trials and for the preferred size. The last two write to _scratch, so _lines keeps
 * the real layout. The getters are const but update these mutable caches.
 */
#include "platform/ui/Text.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

namespace {
constexpr float kFitSlack = 1e-3f;
}

void Text::Invalidate() {
    // The lines and the preferred size are cached separately, so a change that affects measuring
    // must mark both.
    _layoutDirty = true;
    _preferredDirty = true;
    SetDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Invalidate();
}

void Text::SetFontSize(float size) {
    size = Mathf::Max(size, 0.0f);
    if (size == _fontSize) return;
    _fontSize = size;
    Invalidate();
}

void Text::SetFont(std::string font) {
    if (font == _font) return;
    _font = std::move(font);
    Invalidate();
}

void Text::SetBold(bool on) {
    if (on == _bold) return;
    _bold = on;
    Invalidate();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == _alignment) return;
    _alignment = a;
    // Alignment doesn't move line breaks or widths, and LineOrigin applies it on each call, so the
    // cached lines stay valid.
    SetDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    if (o == _hOverflow) return;
    _hOverflow = o;
    Invalidate();
}

void Text::SetVerticalOverflow(VerticalOverflow o) {
    if (o == _vOverflow) return;
    _vOverflow = o;
    Invalidate();
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    // Limits are corrected before the comparison, so repeating a call with the same out-of-range
    // sizes changes nothing. A request for 20 to 10 becomes 20 to 20.
    minSize = Mathf::Max(minSize, 1.0f);
    maxSize = Mathf::Max(maxSize, minSize);
    if (on == _bestFit && minSize == _bestMin && maxSize == _bestMax) return;
    _bestFit = on;
    _bestMin = minSize;
    _bestMax = maxSize;
    Invalidate();
}

void Text::SetOutline(bool on, Color color, float width) {
    if (on == _outline && color == _outlineColor && width == _outlineWidth) return;
    _outline = on;
    _outlineColor = color;
    _outlineWidth = width;
    // Outline and shadow play no part in measuring, so the layout is kept.
    SetDirty();
}

void Text::SetShadow(bool on, Color color, Vector2 offset) {
    if (on == _shadow && color == _shadowColor && offset == _shadowOffset) return;
    _shadow = on;
    _shadowColor = color;
    _shadowOffset = offset;
    SetDirty();
}

const TextMeasurer& Text::measurer() const {
    if (EventSystem* es = world().GetSystem<EventSystem>(); es && es->textMeasurer())
        return *es->textMeasurer();
    return ApproximateTextMeasurer::Instance();
}

float Text::LineHeightAt(float size) const {
    return measurer().LineHeight(size, _font) * _lineSpacing;
}

float Text::MeasureRange(uint32_t start, uint32_t end, float size) const {
    const TextMeasurer& m = measurer();
    float w = 0.0f;
    std::string_view s = _text;
    for (size_t i = start; i < end;) {
        int len = 1;
        uint32_t c = DecodeUtf8(s, i, len);
        w += m.Advance(c, size, _font, _bold);
        // Steps by the decoded byte length, since start and end are byte offsets and a character
        // may take several bytes.
        i += static_cast<size_t>(len);
    }
    return w;
}

float Text::LayOut(float size, float wrapWidth, std::vector<Line>& out) const {
    out.clear();
    if (_text.empty()) return 0.0f;
    const TextMeasurer& m = measurer();
    std::string_view s = _text;
    const size_t n = s.size();
    constexpr size_t kNone = static_cast<size_t>(-1);
    float widest = 0.0f;
    auto emit = [&](size_t a, size_t b) {
        // Trailing spaces are dropped before measuring, so they don't push centred or
        // right-aligned lines off their place.
        while (b > a && s[b - 1] == ' ')
            --b;
        float w = MeasureRange(static_cast<uint32_t>(a), static_cast<uint32_t>(b), size);
        out.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(b - a), w});
        widest = Mathf::Max(widest, w);
    };

    size_t lineStart = 0, i = 0;
    float lineW = 0.0f;
    size_t breakEnd = kNone, breakResume = 0;
    float widthAtResume = 0.0f;
    while (i < n) {
        int len = 1;
        uint32_t c = DecodeUtf8(s, i, len);
        if (c == '\n') {
            emit(lineStart, i);
            i += static_cast<size_t>(len);
            lineStart = i;
            lineW = 0.0f;
            breakEnd = kNone;
            continue;
        }
        float adv = m.Advance(c, size, _font, _bold);
        // Spaces never start a wrap; they may run past the edge and are trimmed by emit. Requiring
        // i > lineStart puts at least one character on each wrapped line, so the loop still
        // advances when the width is smaller than a single character.
        if (wrapWidth > 0.0f && c != ' ' && lineW + adv > wrapWidth + kFitSlack && i > lineStart) {
            if (breakEnd != kNone) {
                // Break at the last space or wide character, then look at this character again.
                emit(lineStart, breakEnd);
                lineStart = breakResume;
                // Keeps only the width after the break. With advances of 10 and a wrap width of
                // 60, "abc defg" overflows at f: "abc" is emitted, lineW goes from 60 to 20 for
                // "de", and f is tried again.
                lineW -= widthAtResume;
                breakEnd = kNone;
                continue;
            }
            emit(lineStart, i); // a word wider than the line breaks between characters
            lineStart = i;
            lineW = 0.0f;
        }
        lineW += adv;
        i += static_cast<size_t>(len);
        if (c == ' ') {
            // The line would end before the space and the next one resume after it, so the space
            // belongs to neither.
            breakEnd = i - static_cast<size_t>(len);
            breakResume = i;
            widthAtResume = lineW;
        } else if (ApproximateTextMeasurer::IsWide(c)) {
            // Text in wide characters needs no spaces to wrap: a break is allowed right after each
            // one, and nothing is skipped.
            breakEnd = breakResume = i;
            widthAtResume = lineW;
        }
    }
    // The last line has no newline to close it. Text ending in a newline therefore gets an empty
    // final line: "a\n" makes two lines, while empty text returned earlier with none.
    emit(lineStart, n);
    return widest;
}

void Text::UpdateLayout() const {
    const RectTransform* rt = rectTransform();
    UpdateLayout(rt ? rt->rect().size() : Vector2{});
}

void Text::UpdateLayout(Vector2 size) const {
    EventSystem* es = world().GetSystem<EventSystem>();
    const TextMeasurer* m =
        es && es->textMeasurer() ? es->textMeasurer() : &ApproximateTextMeasurer::Instance();
    uint32_t mv = es ? es->textMeasurerVersion() : 0;
    // The version is compared as well as the pointer, so a measurer whose version number changes
    // also triggers a new layout.
    if (!_layoutDirty && size == _layoutSize && m == _layoutMeasurer && mv == _layoutMeasurerVersion) return;
    // The preferred size depends on the measurer too, but a change of rectangle alone is left to
    // preferredWidth, which compares the width itself.
    if (m != _layoutMeasurer || mv != _layoutMeasurerVersion) _preferredDirty = true;
    _layoutDirty = false;
    _layoutSize = size;
    _layoutMeasurer = m;
    _layoutMeasurerVersion = mv;

    float wrapWidth = wrap() ? size.x : 0.0f;
    if (_bestFit) {
        auto fits = [&](float s) {
            float w = LayOut(s, wrapWidth, _scratch);
            float h = static_cast<float>(_scratch.size()) * LineHeightAt(s);
            // When wrapping, only the height is tested, because LayOut already breaks lines to the
            // width.
            return h <= size.y + kFitSlack && (wrapWidth > 0.0f || w <= size.x + kFitSlack);
        };
        // Binary search over whole sizes, relying on larger text needing at least as much room.
        // For 10 to 40 it tries 25 first, then 33 if that fits or 17 if not. If nothing fits, the
        // smallest size stays.
        int lo = Mathf::CeilToInt(_bestMin), hi = Mathf::FloorToInt(_bestMax);
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        _resolvedSize = static_cast<float>(best);
    } else {
        _resolvedSize = _fontSize;
    }
    LayOut(_resolvedSize, wrapWidth, _lines);
    if (_vOverflow == VerticalOverflow::Truncate) {
        float lh = LineHeightAt(_resolvedSize);
        // Only whole lines are kept: a height of 100 with lines of 32 leaves 3. The slack saves a
        // line that fits exactly but for float rounding, and a line height of zero or less leaves
        // none.
        size_t maxLines = lh > 0.0f ? static_cast<size_t>(Mathf::Max(0.0f, (size.y + kFitSlack) / lh)) : 0;
        if (_lines.size() > maxLines) _lines.resize(maxLines);
    }
}

const std::vector<Text::Line>& Text::lines() const {
    UpdateLayout();
    return _lines;
}

float Text::resolvedFontSize() const {
    UpdateLayout();
    return _resolvedSize;
}

float Text::lineHeight() const {
    return LineHeightAt(resolvedFontSize());
}

Vector2 Text::LineOrigin(int i) const {
    UpdateLayout();
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    float lh = LineHeightAt(_resolvedSize);
    float total = static_cast<float>(_lines.size()) * lh;
    float top = r.y + r.height - (r.height - total) * VerticalFactor(_alignment);
    float width = i >= 0 && i < static_cast<int>(_lines.size()) ? _lines[static_cast<size_t>(i)].width : 0.0f;
    return {r.x + (r.width - width) * HorizontalFactor(_alignment), top - static_cast<float>(i) * lh};
}

float Text::preferredWidth() const {
    // Must come first: it may mark the preferred size stale after a measurer change.
    UpdateLayout();
    const RectTransform* rt = rectTransform();
    float rectWidth = rt ? rt->rect().width : 0.0f;
    if (_preferredDirty || rectWidth != _rectWidthForPreferred) {
        // Uses the set font size, not the best-fit result, and counts lines before any truncation,
        // so the preferred size describes the full text.
        _preferredWidth = LayOut(_fontSize, 0.0f, _scratch);
        float wrapWidth = wrap() ? rectWidth : 0.0f;
        LayOut(_fontSize, wrapWidth, _scratch);
        _preferredHeight = static_cast<float>(_scratch.size()) * LineHeightAt(_fontSize);
        _rectWidthForPreferred = rectWidth;
        _preferredDirty = false;
    }
    return _preferredWidth;
}

float Text::preferredHeight() const {
    // Called for its side effect: it refreshes the cached height together with the width.
    preferredWidth();
    return _preferredHeight;
}

int Text::characterCount() const {
    int count = 0;
    std::string_view s = _text;
    for (size_t i = 0; i < s.size();) {
        int len = 1;
        DecodeUtf8(s, i, len);
        i += static_cast<size_t>(len);
        ++count;
    }
    return count;
}

} // namespace engine
