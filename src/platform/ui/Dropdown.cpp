/*
 * Keeps an option list with a chosen index and builds its popup from scratch on each opening. A
 * click toggles between Show and Hide; a click on an item goes through OnItemChosen to Set, which
 * clamps, refreshes the caption and then raises the event. The popup objects hang under the
 * canvas, not under the dropdown, so the dropdown must remove them itself when it is disabled or
 * destroyed.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // The index is kept where it still fits: index 5 with three new options becomes 2.
    _value = _options.empty() ? 0 : Mathf::Clamp(_value, 0, static_cast<int>(_options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        _options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
    _captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index can lie outside the list, for example while there are no options; the caption is
    // then emptied and the sprite removed.
    const OptionData* o = _value >= 0 && _value < static_cast<int>(_options.size())
                              ? &_options[static_cast<size_t>(_value)]
                              : nullptr;
    if (Text* t = _captionText.Get()) t->SetText(o ? o->text : std::string());
    if (Image* i = _captionImage.Get()) i->SetSprite(o ? o->image : nullptr);
}

void Dropdown::Set(int v, bool notify) {
    // Without options the index is stored as given, so a value can be set first and SetOptions
    // clamps it later.
    if (!_options.empty()) v = Mathf::Clamp(v, 0, static_cast<int>(_options.size()) - 1);
    // Compared after clamping: with three options and value 2, setting 9 changes nothing and
    // raises nothing.
    if (v == _value) return;
    _value = v;
    RefreshShownValue();
    // Raised last, so listeners already see the new value and caption.
    if (notify) onValueChanged.Raise(_value);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnItemChosen(int index) {
    // Closing first lets a listener of onValueChanged find the popup gone, and a popup it opens
    // itself stays open.
    Hide();
    SetValue(index);
}

void Dropdown::Show() {
    Canvas* root = canvas();
    RectTransform* self = rectTransform();
    if (!root || !self || _options.empty()) return;
    // Removes a popup that is still open, so that a second Show rebuilds it instead of stacking
    // another one.
    Hide();
    RectTransform* rootRect = root->rectTransform();
    Transform* rootT = root->transform();
    // The button callbacks hold this Ref and test it, so a click that arrives after the dropdown
    // is gone does nothing.
    Ref<Dropdown> me(this);

    // A transparent full-screen blocker under the list: a tap outside closes it.
    RectTransform* blocker = RectTransform::Create("Dropdown Blocker", rootT);
    blocker->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    // The image is there to take the tap, not to be seen; the button turns the tap into Hide.
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::clear());
    auto* blockerButton = blocker->gameObject()->AddComponent<Button>();
    blockerButton->transition = Transition::None;
    blockerButton->onClick.Subscribe([me] {
        if (Dropdown* d = me.Get()) d->Hide();
    });
    _blocker = blocker->gameObject();

    // The list, in the root canvas's space, below the dropdown (or above it without room).
    Vector3 wc[4];
    self->GetWorldCorners(wc);
    Vector3 bottomLeft = rootT->InverseTransformPoint(wc[0]);
    Vector3 topLeft = rootT->InverseTransformPoint(wc[1]);
    Vector3 bottomRight = rootT->InverseTransformPoint(wc[3]);
    Rect cr = rootRect->rect();
    const int n = static_cast<int>(_options.size());
    float contentHeight = static_cast<float>(n) * itemHeight;
    float listHeight = Mathf::Min(contentHeight, maxListHeight);
    // In a canvas rectangle whose bottom is at -960, a dropdown bottom at -500 with a 540 high
    // list would reach -1040, so the list opens above.
    bool below = bottomLeft.y - listHeight >= cr.y;

    RectTransform* list = RectTransform::Create("Dropdown List", rootT);
    list->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // The pivot is the edge that touches the dropdown: the list's top when it hangs below, its
    // bottom when it stands above.
    list->SetPivot(below ? Vector2(0.0f, 1.0f) : Vector2(0.0f, 0.0f));
    Vector3 at = below ? bottomLeft : topLeft;
    // The anchor is the canvas's lower left corner, so the position is measured from there: the
    // point (-300, -100) in a rectangle starting at (-540, -960) becomes (240, 860).
    list->SetAnchoredPosition({at.x - cr.x, at.y - cr.y});
    list->SetSizeDelta({bottomRight.x - bottomLeft.x, listHeight});
    auto* listImage = list->gameObject()->AddComponent<Image>();
    listImage->SetColor(listColor);
    listImage->SetCornerRadius(listCornerRadius);
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    _list = list->gameObject();

    RectTransform* viewport = RectTransform::Create("Viewport", list->transform());
    viewport->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    viewport->gameObject()->AddComponent<RectMask>();
    viewport->gameObject()->AddComponent<Image>()->SetColor(Color::clear());

    RectTransform* content = RectTransform::Create("Content", viewport->transform());
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // The full height is set here without waiting for a layout pass, as the scroll position is
    // chosen at the end of this method.
    content->SetSizeDelta({0.0f, contentHeight});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The layout controls widths but not heights, so each item keeps the itemHeight from its size
    // delta.
    layout->SetChildControlSize(true, false);
    layout->SetChildForceExpand(true, false);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetViewport(viewport);
    scroll->SetContent(content);

    _items.clear();
    for (int i = 0; i < n; ++i) {
        const OptionData& o = _options[static_cast<size_t>(i)];
        RectTransform* item =
            RectTransform::Create("Item " + std::to_string(i) + ": " + o.text, content->transform());
        item->SetSizeDelta({0.0f, itemHeight});
        auto* image = item->gameObject()->AddComponent<Image>();
        image->SetColor(i == _value ? selectedItemColor : itemColor);
        auto* button = item->gameObject()->AddComponent<Button>();
        button->onClick.Subscribe([me, i] {
            if (Dropdown* d = me.Get()) d->OnItemChosen(i);
        });
        RectTransform* label = RectTransform::Create("Label", item->transform());
        label->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f}, {itemPadding, 0.0f}, {-itemPadding, 0.0f});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetText(o.text);
        text->SetFontSize(fontSize);
        text->SetColor(itemTextColor);
        text->SetAlignment(TextAnchor::MiddleLeft);
        text->SetWrap(false);
        text->SetRaycastTarget(false);
        _items.push_back(item);
    }
    // Scroll so that the chosen item is in view.
    if (contentHeight > listHeight)
        scroll->SetVerticalNormalizedPosition(
            Mathf::Clamp01(1.0f - static_cast<float>(_value) * itemHeight / (contentHeight - listHeight)));
}

void Dropdown::Hide() {
    if (GameObject* b = _blocker.Get()) Object::Destroy(b);
    if (GameObject* l = _list.Get()) Object::Destroy(l);
    // Clearing the references makes IsExpanded false at once, whenever the objects themselves go.
    // With no popup open, Hide does nothing harmful and may be called repeatedly.
    _blocker.Reset();
    _list.Reset();
    _items.clear();
}

RectTransform* Dropdown::listItem(int index) const {
    if (!IsExpanded() || index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    return _items[static_cast<size_t>(index)].Get();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
    Selectable::OnDestroy();
}

} // namespace engine
