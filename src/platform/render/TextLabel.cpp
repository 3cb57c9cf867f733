/*
 * Keeps a label's text and layout settings together with counts taken from the text. Each setter
 * that changes something ends in Relayout, which recounts, drops the measured size and raises the
 * version; until a new size is reported, size() and localBounds() work from an estimate.
 */
#include "platform/render/TextLabel.h"

namespace engine {

TextLabel::TextLabel(std::string_view text, float fontSize) : Renderer(Kind::Text) {
    _fontSize = fontSize > 0.0f ? fontSize : 1.0f;
    SetText(text);
}

void TextLabel::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text.data(), text.size());
    Relayout();
}

void TextLabel::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size > 0.0f ? size : 0.0f;
    Relayout();
}

void TextLabel::SetAlignment(Alignment a) {
    if (a == _alignment) return;
    _alignment = a;
    Relayout();
}

void TextLabel::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    Relayout();
}

void TextLabel::Relayout() {
    // Count UTF-8 code points (bytes that are not continuation bytes) per line.
    _characters = 0;
    _lines = _text.empty() ? 0 : 1;
    _longestLine = 0;
    _glyphs = 0;
    int line = 0;
    for (unsigned char c : _text) {
        // A two-byte character such as C3 A9 counts once: A9 & C0 is 80, so its second byte is
        // skipped.
        if ((c & 0xC0) == 0x80) continue;
        ++_characters;
        if (c == '\n') {
            ++_lines;
            line = 0;
            continue;
        }
        _longestLine = Mathf::Max(_longestLine, ++line);
        if (c != ' ' && c != '\t' && c != '\r') ++_glyphs;
    }
    // A size measured for the old layout no longer applies.
    _hasMeasured = false;
    ++_version;
}

Vector2 TextLabel::size() const {
    if (_hasMeasured) return _measured;
    // Three lines at font size 2 and spacing 1.5 are 2 * (1 + 2 * 1.5) = 8 high.
    float h = _lines > 0 ? _fontSize * (1.0f + (_lines - 1) * _lineSpacing) : 0.0f;
    return {_longestLine * _fontSize * kEstimatedAdvance, h};
}

void TextLabel::SetMeasuredSize(Vector2 size) {
    _measured = size;
    _hasMeasured = true;
}

Bounds TextLabel::localBounds() const {
    Vector2 s = size();
    float left = _alignment == Alignment::Left ? 0.0f : (_alignment == Alignment::Right ? -s.x : -s.x * 0.5f);
    Vector3 mn{left, -s.y * 0.5f, 0.0f};
    return Bounds::FromMinMax(mn, mn + Vector3(s.x, s.y, 0.0f));
}

} // namespace engine
