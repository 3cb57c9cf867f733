#pragma once
// A choice among a list of options. The caption shows the chosen option; a
// click opens a popup list over everything else on the canvas (a full-screen
// blocker that closes it, and a scrollable list of items below the dropdown,
// or above it when there is no room). Picking an item closes the list and
// sets the value. onValueChanged is raised on every change except through
// SetValueWithoutNotify.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Image;
class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Event<int> onValueChanged;

    // Look of the popup list (canvas units).
    float itemHeight = 90.0f;
    float maxListHeight = 540.0f;
    float fontSize = 40.0f;
    float itemPadding = 24.0f;
    float listCornerRadius = 12.0f;
    Color listColor = Color::white();
    Color itemColor = Color::white();
    Color selectedItemColor{0.85f, 0.9f, 1.0f, 1.0f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    const std::vector<OptionData>& options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return _value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    // The label and image that show the chosen option.
    Text* captionText() const { return _captionText.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);
    void RefreshShownValue();

    bool IsExpanded() const { return _list.Get() != nullptr; }
    void Show();
    void Hide();
    // The popup's item for option i while the list is shown, else nullptr.
    RectTransform* listItem(int index) const;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);
    void OnItemChosen(int index);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    Ref<GameObject> _blocker;
    Ref<GameObject> _list;
    std::vector<Ref<RectTransform>> _items;
};

} // namespace engine
