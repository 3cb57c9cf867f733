/*
 * Builds the advertisement objects once in Awake, hidden, and then copies the bridge's state onto
 * them in Update. The data runs one way: a close button only calls the bridge, and the object goes
 * away at an Update that finds the state changed. _shownSeconds remembers the number last written,
 * to spare rewriting the countdown. With a bridge other than the simulated one everything is
 * hidden.
 */
#include "services/ads/AdsOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasShapeMatch.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ads/AdsBridge.h"
#include "services/ads/SimulatedAdsBridge.h"

namespace Game {

using namespace engine;

namespace {
constexpr Color kDim{0.05f, 0.06f, 0.10f, 0.92f};
constexpr Color kPanel{0.16f, 0.18f, 0.26f, 1.0f};
constexpr Color kAccent{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};

// When the two anchors are equal, size is the box's own width and height. When they differ, size
// is added to the span between them, so zero over {0, 0} to {1, 1} fills the parent.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 position, Vector2 size) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

Image* Panel(RectTransform* r, Color color, float radius) {
    Image* image = r->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

Text* Label(const char* name, Transform* parent, std::string_view text, float size, Color color) {
    RectTransform* r = Box(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text* t = r->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    // The label fills its parent and lies over it; taking no part in hit tests, it lets a tap
    // reach the image beneath.
    t->SetRaycastTarget(false);
    return t;
}

Button* CloseButton(Transform* parent, Vector2 anchor, Vector2 position, float size = 120) {
    RectTransform* r = Box("Close", parent, anchor, anchor, position, {size, size});
    Panel(r, Color{1, 1, 1, 0.18f}, size * 0.5f);
    Button* b = r->gameObject()->AddComponent<Button>();
    Label("X", r->transform(), "X", size * 0.53f, kWhite);
    return b;
}
} // namespace

// Looks the bridge up at each call instead of keeping a pointer, since Install can destroy the old
// one in mid-run. The cast gives null for any other kind of bridge.
SimulatedAdsBridge* AdsOverlayView::Bridge() const {
    return dynamic_cast<SimulatedAdsBridge*>(&AdsBridge::For(world()));
}

void AdsOverlayView::Awake() {
    _canvas = Canvas::Create("AdsCanvas", transform());
    _canvas->gameObject()->AddComponent<engine::CanvasShapeMatch>();
    _canvas->SetSortingOrder(kSortingOrder);
    Transform* root = _canvas->transform();

    // Full-screen video or interstitial.
    RectTransform* overlay = Box("AdOverlay", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Panel(overlay, kDim, 0);
    _overlay = overlay->gameObject();
    RectTransform* card =
        Box("AdCard", overlay->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {860, 620});
    Panel(card, kPanel, 48);
    _overlayTitle = Label("Title", card->transform(), "Advertisement", 72, kWhite);
    RectTransform* countdown =
        Box("Countdown", overlay->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -360}, {860, 120});
    _countdown = countdown->gameObject()->AddComponent<Text>();
    _countdown->SetFontSize(56);
    _countdown->SetColor(kAccent);
    _countdown->SetAlignment(TextAnchor::MiddleCenter);
    _closeButton = CloseButton(overlay->transform(), {1, 1}, {-110, -110});
    _closeButton->onClick.Subscribe([this] {
        if (SimulatedAdsBridge* b = Bridge()) b->CloseOverlay();
    });

    // Banner strip along the bottom edge.
    RectTransform* banner =
        Box("AdBanner", root, {0, 0}, {1, 0}, {0, kReservedStrip * 0.5f}, {0, kReservedStrip});
    Panel(banner, Color{0.93f, 0.94f, 0.97f, 1.0f}, 0);
    Label("Text", banner->transform(), "Advertisement", 44, Color{0.3f, 0.32f, 0.4f, 1});
    _banner = banner->gameObject();

    // Big native advertisement: the banner's strip, in its own colours, with a close button.
    RectTransform* big =
        Box("AdBigNative", root, {0, 0}, {1, 0}, {0, kReservedStrip * 0.5f}, {0, kReservedStrip});
    Panel(big, kPanel, 0);
    // Narrower by 120 and shifted left by 60, the box keeps its left edge and leaves the right 120
    // units free on the side of the close button.
    RectTransform* sponsored = Box("Sponsored", big->transform(), {0, 0}, {1, 1}, {-60, 0}, {-120, 0});
    Label("Text", sponsored->transform(), "Sponsored", 52, kWhite);
    _bigNativeClose = CloseButton(big->transform(), {1, 0.5f}, {-75, 0}, 110);
    _bigNativeClose->onClick.Subscribe([this] {
        if (SimulatedAdsBridge* b = Bridge()) b->CloseBigNative();
    });
    _bigNative = big->gameObject();

    // Translucent native advertisement: a tile in the strip at the requested horizontal position.
    _lucencyRect = Box("AdNativeLucency", root, {0, 0}, {0, 0}, {0, 0}, {kLucencySize, kLucencySize});
    Panel(_lucencyRect, Color{0.16f, 0.18f, 0.26f, 0.35f}, 28);
    Label("Text", _lucencyRect->transform(), "AD", 48, kWhite);
    // With the pivot on the left edge at mid height, the anchored position is the tile's left
    // edge, which the limits in Update count on.
    _lucencyRect->SetPivot({0, 0.5f});
    _lucency = _lucencyRect->gameObject();

    // Toast.
    RectTransform* toast = Box("AdToast", root, {0.5f, 0}, {0.5f, 0}, {0, 420}, {760, 130});
    Panel(toast, Color{0, 0, 0, 0.78f}, 65);
    _toastText = Label("Text", toast->transform(), "", 52, kWhite);
    _toast = toast->gameObject();

    // A full-screen advertisement covers the strip too; a toast shows over everything.
    _overlay->transform()->SetAsLastSibling();
    // Has to come after the overlay's call, as the last one moved ends up on top.
    _toast->transform()->SetAsLastSibling();
    for (GameObject* go : {_overlay, _banner, _bigNative, _lucency, _toast})
        go->SetActive(false);
}

void AdsOverlayView::Update() {
    SimulatedAdsBridge* b = Bridge();
    if (!b) {
        for (GameObject* go : {_overlay, _banner, _bigNative, _lucency, _toast})
            go->SetActive(false);
        return;
    }
    using Overlay = SimulatedAdsBridge::Overlay;
    Overlay o = b->overlay();
    _overlay->SetActive(o != Overlay::None);
    if (o != Overlay::None) {
        // Rounds up, so 4.2 seconds left read as 5 and 0 appears only when the time is over.
        int seconds = static_cast<int>(std::ceil(b->countdownLeft()));
        if (seconds != _shownSeconds) {
            _shownSeconds = seconds;
            _overlayTitle->SetText(o == Overlay::Interstitial ? "Advertisement" : "Video");
            _countdown->SetText(seconds <= 0             ? std::string()
                                : o == Overlay::Rewarded ? "Reward in " + std::to_string(seconds)
                                                         : std::to_string(seconds));
        }
    } else {
        // Here -1 stands for no number shown, so the next overlay writes its texts even if it
        // opens on the number the last one ended with.
        _shownSeconds = -1;
    }
    _banner->SetActive(b->bannerShowing());
    _bigNative->SetActive(b->bigNativeShowing());
    _lucency->SetActive(b->nativeLucencyShowing());
    if (b->nativeLucencyShowing()) {
        // Across at the asked position, kept whole on screen; up, the middle of the strip.
        const float width = _canvas->size().x;
        // At a width of 1080 a request of 0.95 gives 1026, which is cut to 960 so the 120 wide
        // tile ends at the edge. The inner max keeps the upper limit from falling below 0, as
        // std::clamp needs ordered limits.
        const float x =
            std::clamp(b->nativeLucencyPosition().x * width, 0.0f, std::max(0.0f, width - kLucencySize));
        _lucencyRect->SetAnchoredPosition({x, kReservedStrip * 0.5f});
    }
    bool toast = !b->toastText().empty();
    _toast->SetActive(toast);
    // The words are compared first, so a toast that stays up is not set again every frame.
    if (toast && _toastText->text() != b->toastText()) _toastText->SetText(b->toastText());
}

} // namespace Game
