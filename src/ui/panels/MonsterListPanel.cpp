/*
 * Shows the controller's monster entries as a scrolling grid of cards, with the locked ones greyed
 * out. Create builds the frame and an empty grid; the cards come from Rebuild, which Refresh calls
 * when the kinds or their order no longer match. Otherwise Refresh updates the existing cards in
 * place, so an unlock creates no new objects. After a Refresh, _items follows the controller's
 * list index by index. The controller's change event drives Refresh from Awake until OnDestroy.
 */
#include "ui/panels/MonsterListPanel.h"

#include <algorithm>

#include "game/battle/MonstersManager.h"
#include "game/progression/MonsterListController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"

namespace Game::UI::Panels {

using engine::Color;

namespace {
// Used for the grid's cells, for each card and for the content height in Rebuild, so the three
// change together.
constexpr engine::Vector2 kCell{215, 270};
constexpr int kColumns = 4;
// SetContent puts these two in place of a card's own colours while it is locked.
constexpr Color kLockedBg{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kLockedMonster{0.65f, 0.65f, 0.65f, 1.0f};

} // namespace

// The list may be null: the grid then stays empty, and opening and closing still work.
MonsterListPanel* MonsterListPanel::Create(engine::Transform* canvas, UIKit& kit,
                                           MonsterListController* list) {
    engine::RectTransform* root = UIKit::Stretch("MonsterListPanel", canvas);
    UIKit::Fill(root, Palette::Dim, 0.0f, true);
    engine::RectTransform* card = UIKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 30},
                                             {1000, 1640}); // clear of the advertising strip
    kit.CardPanel(card);
    engine::Transform* c = card->transform();
    engine::RectTransform* ribbon = UIKit::Box("Header", c, {0.5f, 1.0f}, {0, 0}, {620, 140});
    UIKit::Fill(ribbon, Palette::Purple, 40.0f);
    UIKit::Title(ribbon->transform(), "MONSTERS", 76.0f, Color::white(), Color(0.3f, 0.12f, 0.5f, 1));
    UIKit::ButtonParts close =
        kit.MakeButton(c, "Close", "", {1.0f, 1.0f}, {-30, -30}, {120, 120}, Palette::Red, Icon::Close);

    // A vertical scroll view of the cards, four to a row.
    engine::RectTransform* view = UIKit::Stretch("Scroll View", c, {30, 30}, {-30, -120});
    UIKit::Fill(view, Color(0.93f, 0.95f, 1.0f, 1.0f), 30.0f, true);
    // Clips the cards that are scrolled out of the view.
    view->gameObject()->AddComponent<engine::RectMask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform* content = engine::RectTransform::Create("Content", view->transform());
    // Anchored along the view's top edge: the width follows the view, while the height comes from
    // the size delta that Rebuild sets. The pivot at the top makes the content grow downwards.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0, 0});
    auto* grid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(kCell);
    // The vertical gap of 20 and the padding of 24 + 24 = 48 appear again as plain numbers in
    // Rebuild's height formula; change them in both places.
    grid->SetSpacing({16, 20});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, kColumns);
    grid->SetPadding({20, 20, 24, 24});
    scroll->SetContent(content);

    auto* panel = root->gameObject()->AddComponent<MonsterListPanel>();
    panel->monsterList = list;
    panel->monsterContent = content;
    panel->turnOffButton = close.button;
    panel->header = ribbon->gameObject();
    // Kept by address because Rebuild makes cards long after this call, so the kit must outlive
    // the panel.
    panel->_kit = &kit;
    close.button->onClick.Subscribe([panel] { panel->CloseMonsterList(); });
    root->gameObject()->SetActive(false);
    return panel;
}

// The list is stored a second time as a Ref for use in OnDestroy. The card list starts empty, so a
// list with entries makes this first Refresh build the grid.
void MonsterListPanel::Awake() {
    if (monsterList) {
        _source = engine::Ref<engine::Component>(monsterList);
        _changedToken = monsterList->OnItemsChanged.Subscribe([this] { Refresh(); });
    }
    Refresh();
}

// The handler captures this panel and must not remain subscribed after it. Going through the Ref
// avoids the raw pointer, which cannot show whether the list is still alive; with no list the cast
// gives null and nothing is done.
void MonsterListPanel::OnDestroy() {
    if (auto* list = dynamic_cast<MonsterListController*>(_source.Get()))
        list->OnItemsChanged.Unsubscribe(_changedToken);
}

// The unlocked colours stay stored in the item, so a card can change in either direction without a
// rebuild. Widgets that are null are skipped.
void MonsterListPanel::SetContent(MonsterUnlockItem& item, bool unlocked) {
    item.unlocked = unlocked;
    if (item.bgImage) item.bgImage->SetColor(unlocked ? item.bgColor : kLockedBg);
    if (item.monster) item.monster->SetColor(unlocked ? item.monsterColor : kLockedMonster);
    if (item.lockImage) item.lockImage->SetActive(!unlocked);
}

// Cards are matched by kind and position only. If the cards are A, B and the list is still A, B
// with B now unlocked, they are updated in place; A, C or B, A or a third entry forces a rebuild.
// Names and power numbers are written by Rebuild alone.
void MonsterListPanel::Refresh() {
    if (!monsterList) return;
    const auto& source = monsterList->items();
    bool same = source.size() == _items.size();
    // The size test above keeps both indexes in range, and the loop stops at the first difference.
    for (size_t i = 0; same && i < source.size(); ++i)
        same = source[i].followerType == _items[i].followerType;
    if (!same) {
        Rebuild();
        return;
    }
    for (size_t i = 0; i < source.size(); ++i) {
        // An entry without a portrait leaves the card's present picture in place.
        if (source[i].monster && _items[i].monster) _items[i].monster->SetSprite(source[i].monster);
        SetContent(_items[i],
                   source[i].unlockType == MonsterListController::MonsterUnlockItem::UnlockType::Unlocked);
    }
}

// Uses the list without a check, so call it only through Refresh, which has tested it. The old
// card objects are destroyed before the vector is cleared, because it holds the only pointers kept
// to them here.
void MonsterListPanel::Rebuild() {
    if (!monsterContent || !_kit) return;
    for (MonsterUnlockItem& item : _items)
        if (item.root) engine::Object::Destroy(item.root);
    _items.clear();
    const MonstersManager* catalogue = monsterList->monstersManager;
    UIKit& kit = *_kit;
    for (const MonsterListController::MonsterUnlockItem& entry : monsterList->items()) {
        // May be null when there is no catalogue or no data for the kind; the card then falls back
        // to a purple tint and the type's own name.
        const FollowerCreationData* data =
            catalogue ? catalogue->GetFollowerCreationDataOfType(entry.followerType, false, false) : nullptr;
        MonsterUnlockItem item;
        item.followerType = entry.followerType;
        item.power = entry.power;
        // A light tint of the kind's colour, so its portrait stands out on it.
        item.bgColor = Color::Lerp(data ? data->model.primary : Palette::Purple, Color::white(), 0.55f);
        item.monsterColor = Color::white();
        engine::RectTransform* cell =
            engine::RectTransform::Create("MonsterUnlockItem", monsterContent->transform());
        cell->SetSizeDelta(kCell);
        item.root = cell->gameObject();
        UIKit::Fill(cell, Color(0.2f, 0.22f, 0.35f, 0.25f), 28.0f);
        engine::RectTransform* face = UIKit::Stretch("Face", cell->transform(), {6, 10}, {-6, -6});
        item.bgImage = UIKit::Fill(face, item.bgColor, 24.0f);
        // The kind's portrait (grey while locked); the monster icon when there is none.
        item.monster = kit.IconImage(face->transform(), Icon::Monster, {0.5f, 1.0f}, {0, -95}, {150, 150});
        if (entry.monster) item.monster->SetSprite(entry.monster);
        engine::RectTransform* name = UIKit::Box("Name", face->transform(), {0.5f, 0.0f}, {0, 32}, {190, 50});
        UIKit::Title(name->transform(),
                     data ? data->name : std::string(FollowerController::TypeName(entry.followerType)), 34.0f,
                     Color::white(), Color(0.1f, 0.1f, 0.2f, 1));
        engine::RectTransform* power =
            UIKit::Box("Power", face->transform(), {1.0f, 1.0f}, {-30, -30}, {64, 64});
        UIKit::Fill(power, Palette::Red, 32.0f);
        UIKit::Title(power->transform(), std::to_string(entry.power), 36.0f, Color::white(),
                     Color(0.4f, 0.05f, 0.05f, 1));
        engine::RectTransform* lock = UIKit::Stretch("Lock", face->transform());
        UIKit::Fill(lock, Color(0.1f, 0.1f, 0.15f, 0.35f), 24.0f);
        kit.IconImage(lock->transform(), Icon::Lock, {0.5f, 0.5f}, {0, 20}, {110, 110},
                      Color(1, 1, 1, 0.95f));
        item.lockImage = lock->gameObject();
        // Must follow the creation of the background, portrait and lock, since SetContent passes
        // over widgets that are still null.
        SetContent(item, entry.unlockType == MonsterListController::MonsterUnlockItem::UnlockType::Unlocked);
        _items.push_back(item);
    }
    // Rounds up to whole rows: 8 cards give 11 / 4 = 2, 9 cards give 12 / 4 = 3, and none gives 0.
    const int rows = (static_cast<int>(_items.size()) + kColumns - 1) / kColumns;
    // Each row counts as 270 + 20 = 290, so 3 rows need 48 + 870 = 918. The scroll view depends on
    // this height, which is set by hand here.
    monsterContent->SetSizeDelta({0, 48.0f + static_cast<float>(rows) * (kCell.y + 20.0f)});
}

// Refresh has to come before the loop, as it may destroy the cards and create new ones, and the
// animation must run on those that remain.
void MonsterListPanel::OpenMonsterList() {
    if (monsterList) monsterList->OpenMonsterList(); // the interstitial, the big native and the design event
    gameObject()->SetActive(true);
    Refresh();
    ShowPanel();
    // The cards grow in one after another.
    for (size_t i = 0; i < _items.size(); ++i) {
        engine::Transform* t = _items[i].root->transform();
        // Set to zero at once, because a delayed card would otherwise stand at full size until its
        // turn. The first card waits 0.05 s and the twelfth 0.6 s, so twelve cards are finished
        // after about 1 s.
        t->SetLocalScale({0, 0, 0});
        engine::Tweens::ScaleTo(t, 1.0f, 0.4f)
            .SetDelay(0.05f * static_cast<float>(i + 1))
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true);
    }
}

// The controller is told first, then the panel hides; the object itself is switched off in
// OnHidePanel.
void MonsterListPanel::CloseMonsterList() {
    if (monsterList) monsterList->CloseMonsterList();
    HidePanel();
}

// Closing early can catch cards half grown or still at zero, so each is put back to full size. The
// animation is killed first, or it could overwrite the restored scale.
void MonsterListPanel::OnHidePanel(bool faded) {
    UIPanel::OnHidePanel(faded);
    for (MonsterUnlockItem& item : _items) {
        engine::Tweens::Kill(item.root->transform());
        item.root->transform()->SetLocalScale({1, 1, 1});
    }
    gameObject()->SetActive(false);
}

} // namespace Game::UI::Panels
