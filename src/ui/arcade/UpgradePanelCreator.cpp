/*
 * Turns each pad's list of upgrade types into a hidden card of rows, then shows, hides and
 * refreshes those cards on request. An announced area leads to CreateUpgradeList, which groups the
 * types into rows, has CreateRow and BuildColumn make the widgets, and stores the result in
 * `layoutItems`. Activation, refresh and lookup all work on that list by pad id. Relayout runs
 * after building and after each refresh, because rows can drop out or return and the card has to
 * fit what is left.
 */
#include "ui/arcade/UpgradePanelCreator.h"

#include <algorithm>
#include <string>

#include "art/ArtKit.h"
#include "game/arcade/upgrades/PlayerUpgradeArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIKit.h"
#include "ui/arcade/UpgradeItem.h"

namespace Game::UI {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr Color kTile{0.93f, 0.95f, 1.0f, 1.0f};
constexpr Color kTileRim{0.80f, 0.85f, 0.96f, 1.0f};

// An unknown icon name falls back to green, to match the gear that Badge draws for it.
Color IconColor(const std::string& icon) {
    if (icon == "Speed") return Palette::Blue;
    if (icon == "Capacity") return Palette::Orange;
    if (icon == "Card") return {1.0f, 0.54f, 0.24f, 1.0f};
    if (icon == "Figure") return {0.31f, 0.70f, 1.0f, 1.0f};
    if (icon == "Merge") return Palette::Purple;
    return Palette::Green;
}

// The picture of an upgrade on a round badge, drawn from the kit's shapes.
engine::Image* Badge(UIKit& kit, Transform* parent, const std::string& icon, Vector2 anchor, Vector2 at,
                     float size) {
    // A corner radius of half the size makes the square a disc. The face stops 5 units above the
    // bottom of this darker back, which leaves a thin shadow showing under it.
    RectTransform* back = UIKit::Box("Icon", parent, anchor, at, {size, size});
    UIKit::Fill(back, Color(0, 0, 0, 0.12f), size * 0.5f);
    RectTransform* face = UIKit::Stretch("Face", back->transform(), {0, 5}, {0, 0});
    engine::Image* badge = UIKit::Fill(face, IconColor(icon), size * 0.5f);
    Transform* f = face->transform();
    const float s = size;
    if (icon == "Speed") {
        kit.IconImage(f, Icon::Play, {0.5f, 0.5f}, {-s * 0.12f, 0}, {s * 0.46f, s * 0.46f});
        kit.IconImage(f, Icon::Play, {0.5f, 0.5f}, {s * 0.14f, 0}, {s * 0.46f, s * 0.46f});
    } else if (icon == "Capacity") {
        // Three crates stacked.
        const Vector2 spots[] = {{-s * 0.15f, -s * 0.14f}, {s * 0.15f, -s * 0.14f}, {0, s * 0.15f}};
        for (Vector2 p : spots) {
            RectTransform* crate = UIKit::Box("Crate", f, {0.5f, 0.5f}, p, {s * 0.27f, s * 0.25f});
            UIKit::Fill(crate, Color(1.0f, 0.93f, 0.8f, 1.0f), s * 0.05f);
            RectTransform* band =
                UIKit::Box("Band", crate->transform(), {0.5f, 0.5f}, {0, 0}, {s * 0.27f, s * 0.06f});
            UIKit::Fill(band, Color(0.75f, 0.5f, 0.25f, 1.0f));
        }
    } else if (icon == "Card" || icon == "Merge") {
        // The merge picture moves the card left by 8% of the size to make room for the round
        // figure at its lower right.
        RectTransform* card = UIKit::Box("Card", f, {0.5f, 0.5f}, {icon == "Merge" ? -s * 0.08f : 0.0f, 0},
                                         {s * 0.4f, s * 0.54f});
        UIKit::Fill(card, Color::white(), s * 0.06f);
        RectTransform* inner =
            UIKit::Stretch("Inner", card->transform(), {s * 0.05f, s * 0.05f}, {-s * 0.05f, -s * 0.05f});
        UIKit::Fill(inner, engine::ArtKit::Tone(IconColor(icon), -0.1f), s * 0.04f);
        // The inner panel is a child of the card and tilts with it. The merge figure is a child of
        // the face, so it stays upright.
        card->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 8));
        if (icon == "Merge") {
            RectTransform* blob =
                UIKit::Box("Figure", f, {0.5f, 0.5f}, {s * 0.16f, -s * 0.1f}, {s * 0.3f, s * 0.3f});
            UIKit::Fill(blob, Color(0.31f, 0.70f, 1.0f, 1.0f), s * 0.15f);
        }
    } else if (icon == "Figure") {
        kit.IconImage(f, Icon::Monster, {0.5f, 0.5f}, {0, 0}, {s * 0.66f, s * 0.66f});
    } else {
        kit.IconImage(f, Icon::Gear, {0.5f, 0.5f}, {0, 0}, {s * 0.6f, s * 0.6f});
    }
    return badge;
}

engine::Text* LeftText(Transform* parent, const char* name, Vector2 at, Vector2 size, float font, Color color,
                       bool bold) {
    // `at` is the middle of the text's left edge, while a box is placed by its centre, hence the
    // shift by half the width: a text at x 170 that is 300 wide gets its centre at 320.
    RectTransform* box = UIKit::Box(name, parent, {0.0f, 0.5f}, at + Vector2(size.x * 0.5f, 0), size);
    engine::Text* t = UIKit::Label(box->transform(), "", font, color, engine::TextAnchor::MiddleLeft);
    t->SetBold(bold);
    return t;
}

// One column: a light tile with the badge, the name, the level and its pips, the price
// button and the video button. Compact columns (two to a row) stack the buttons below.
UpgradeItem::Column BuildColumn(UIKit& kit, Transform* parent, const char* name, Vector2 at, Vector2 size,
                                const UpgradeData::UpgradeInfo& info, bool compact) {
    UpgradeItem::Column c;
    RectTransform* tile = UIKit::Box(name, parent, {0.5f, 0.5f}, at, size);
    c.root = tile->gameObject();
    UIKit::Fill(tile, kTileRim, 34.0f);
    RectTransform* inner = UIKit::Stretch("Inner", tile->transform(), {4, 4}, {-4, -4});
    UIKit::Fill(inner, kTile, 30.0f);
    Transform* t = inner->transform();
    // The inner tile is inset by 4 on each side, so positions below are worked out from a size 8
    // smaller than the column's.
    const float w = size.x - 8, h = size.y - 8;
    const float badge = compact ? 110.0f : 130.0f;
    // A compact badge sits 22 below the tile's top edge: with h 286 its centre is at 143 - 22 - 55
    // = 66. A wide column keeps everything on the middle line.
    const float top = compact ? h * 0.5f - 22.0f - badge * 0.5f : 0.0f;
    c.iconBack = Badge(kit, t, info.icon, {0.0f, 0.5f}, {22.0f + badge * 0.5f, top}, badge);
    // Buttons: price in green, the video offer in orange.
    Vector2 buy{compact ? 196.0f : 184.0f, compact ? 100.0f : 112.0f};
    Vector2 video{compact ? 196.0f : 204.0f, buy.y};
    Vector2 buyAt, videoAt;
    if (compact) {
        // Compact buttons rest 22 above the bottom edge: with h 286 that gives y = -143 + 22 + 50
        // = -71, clear of the badge, which ends at 11.
        const float y = -h * 0.5f + 22.0f + buy.y * 0.5f;
        buyAt = {-w * 0.25f + 4.0f, y};
        videoAt = {w * 0.25f - 4.0f, y};
    } else {
        // Laid out from the right edge inwards. With w 912 the video button is centred at 456 - 22
        // - 102 = 332 and the price button at 332 - 102 - 16 - 92 = 122.
        videoAt = {w * 0.5f - 22.0f - video.x * 0.5f, 0};
        buyAt = {videoAt.x - video.x * 0.5f - 16.0f - buy.x * 0.5f, 0};
    }
    // This x counts from the tile's left edge, while button positions count from its centre;
    // subtracting half the width converts one to the other. In a wide column the text starts at
    // 170 - 456 = -286 and must end at 122 - 92 - 16 = 14, so it is 300 wide.
    const float textX = 22.0f + badge + 18.0f;
    // Beside the buttons, the text ends short of the price button.
    const float textW = compact ? w - textX - 12.0f : (buyAt.x - buy.x * 0.5f - 16.0f) - (textX - w * 0.5f);
    c.infoText = LeftText(t, "Name", {textX, top + badge * 0.24f}, {textW, 56}, compact ? 38.0f : 46.0f,
                          Palette::Ink, true);
    c.levelText = LeftText(t, "Level", {textX, top - badge * 0.1f}, {textW, 44}, compact ? 30.0f : 34.0f,
                           Palette::SoftInk, false);
    // The pips: one per level on sale, gold when bought.
    const size_t levels = info.prices.size();
    // Pips have a fixed size whatever their number, so many levels make a longer strip, not
    // smaller pips. In a wide column they step by 46: the first is centred at 170 + 19 = 189, the
    // next at 235.
    const float pip = compact ? 30.0f : 38.0f, gap = compact ? 6.0f : 8.0f;
    for (size_t i = 0; i < levels; ++i) {
        RectTransform* p = UIKit::Box(
            "Pip", t, {0.0f, 0.5f},
            {textX + pip * 0.5f + static_cast<float>(i) * (pip + gap), top - badge * 0.42f}, {pip, 14});
        c.pips.push_back(UIKit::Fill(p, Palette::Grey, 7.0f));
    }
    c.buyButton = kit.MakeButton(t, "Buy", "$0", {0.5f, 0.5f}, buyAt, buy, UpgradeItem::kActive, Icon::Count,
                                 compact ? 50.0f : 54.0f);
    // This is the button's own label, not a separate text, so writing the price changes the
    // button.
    c.priceText = c.buyButton.label;
    c.buyPosition = buyAt;
    // Without the video button, a compact price button moves to the middle of the column and a
    // wide one takes the video button's place at the right.
    c.buyPositionAlone = compact ? Vector2(0, buyAt.y) : videoAt;
    c.rewardedButton = kit.MakeButton(t, "Video", "FREE", {0.5f, 0.5f}, videoAt, video, Palette::Orange,
                                      Icon::Video, compact ? 40.0f : 44.0f);
    return c;
}

} // namespace

void UpgradePanelCreator::Awake() {
    // Cards are built whenever an area announces itself, so pads that appear later in the game get
    // theirs too.
    _areaToken = PlayerUpgradeArea::OnAreaCreated.Subscribe(
        [this](const std::vector<UpgradeType>& types, int id) { CreateUpgradeList(types, id); });
}

void UpgradePanelCreator::OnDestroy() {
    PlayerUpgradeArea::OnAreaCreated.Unsubscribe(_areaToken);
}

// The pointer leads into `layoutItems` and can dangle once CreateUpgradeList adds another layout,
// so use it at once and don't store it. Null means no card was built for the id.
LayoutItem* UpgradePanelCreator::Find(int id) {
    for (LayoutItem& l : layoutItems)
        if (l.id == id) return &l;
    return nullptr;
}

void UpgradePanelCreator::CreateUpgradeList(const std::vector<UpgradeType>& types, int layoutID) {
    // An announcement that comes too early is dropped, not queued, and a second one for the same
    // id keeps the first card.
    if (!upgradeData || !parent || !kit || Find(layoutID)) return;
    // Group the types into rows: a type whose info id a row already has joins it as its second column.
    struct Row {
        UpgradeType first, second;
        bool twoColumns = false;
    };
    std::vector<Row> rows;
    for (UpgradeType t : types) {
        const UpgradeData::UpgradeInfo* info = upgradeData->Find(t);
        if (!info) continue;
        // Only a row with a free second column can match. Three types with one info id therefore
        // give a full row and then a new row for the third. The lookup for `r.first` can't be
        // null, since types without info never become rows.
        auto shared = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return !r.twoColumns && upgradeData->Find(r.first)->id == info->id;
        });
        if (shared != rows.end()) {
            shared->second = t;
            shared->twoColumns = true;
        } else {
            // For a single type, `second` is only a filler and is read only when `twoColumns` is
            // set.
            rows.push_back({t, t, false});
        }
    }
    // No card is stored for such a pad, so Find keeps returning null and the panel refuses to open
    // for it.
    if (rows.empty()) return;
    float rowsHeight = 0.0f;
    for (const Row& r : rows)
        rowsHeight += r.twoColumns ? kTwoColumnRowHeight : kRowHeight;
    // One single and one double row give 105 + 190 + 310 + 36 = 641. The card's centre then lies
    // at -300 - 320.5 = -620.5, which puts its top edge at -300.
    const float height = kHeader + rowsHeight + kFooter;

    // The card, under the money at the top of the screen, leaving the player in view below it.
    LayoutItem layout;
    layout.id = layoutID;
    RectTransform* card = UIKit::Box("UpgradeLayout" + std::to_string(layoutID), parent, {0.5f, 1.0f},
                                     {0, kTop - height * 0.5f}, {kCardWidth, height});
    kit->CardPanel(card);
    RectTransform* ribbon = UIKit::Box("Ribbon", card->transform(), {0.5f, 1.0f}, {0, 0}, {620, 120});
    UIKit::Fill(ribbon, Palette::Blue, 40.0f);
    UIKit::Title(ribbon->transform(), "UPGRADES", 66.0f, engine::Color::white(),
                 Color(0.12f, 0.25f, 0.6f, 1));
    UIKit::ButtonParts close = kit->MakeButton(card->transform(), "Close", "", {1.0f, 1.0f}, {-20, -20},
                                               {110, 110}, Palette::Red, Icon::Close);
    // The id is captured by value, and `onClose` is read at the click, so it may be assigned after
    // the card is built.
    close.button->onClick.Subscribe([this, layoutID] {
        if (onClose) onClose(layoutID);
    });
    RectTransform* rowsRect = UIKit::Stretch("Rows", card->transform(), {40, kFooter}, {-40, -kHeader});
    layout.layoutParent = rowsRect->transform();
    layout.scrollParent = card->gameObject();
    // `y` is the top edge of the next row, measured from the middle of the rows area. For heights
    // 190 and 310 it starts at 250, so the rows are centred at 155 and -95.
    float y = rowsHeight * 0.5f;
    for (const Row& r : rows) {
        const float h = r.twoColumns ? kTwoColumnRowHeight : kRowHeight;
        UpgradeItem* item = CreateRow(layout, *upgradeData->Find(r.first),
                                      r.twoColumns ? upgradeData->Find(r.second) : nullptr, y - h * 0.5f);
        item->SetItem(*upgradeData->Find(r.first), r.first);
        if (r.twoColumns) item->AddSecondColumn(*upgradeData->Find(r.second), r.second);
        layout.upgradeItems.push_back(item);
        y -= h;
    }
    layout.scrollParent->SetActive(false);
    Relayout(layout);
    layoutItems.push_back(std::move(layout));
}

// Counts a row by its own active flag, not by whether it is visible on screen, so a card that is
// switched off can be laid out as well.
void UpgradePanelCreator::Relayout(LayoutItem& layout) {
    auto* card = layout.scrollParent ? layout.scrollParent->GetComponent<RectTransform>() : nullptr;
    if (!card) return;
    // The rows that show, stacked from the top; the card fits them and keeps its top edge.
    float rowsHeight = 0.0f;
    for (UpgradeItem* item : layout.upgradeItems)
        if (item->gameObject()->activeSelf())
            rowsHeight += item->GetComponent<RectTransform>()->sizeDelta().y + kRowGap;
    float y = rowsHeight * 0.5f;
    for (UpgradeItem* item : layout.upgradeItems) {
        if (!item->gameObject()->activeSelf()) continue;
        auto* row = item->GetComponent<RectTransform>();
        // The stored row height excludes the gap, so it is added back: 174 + 16 = 190 for a single
        // row.
        const float h = row->sizeDelta().y + kRowGap;
        row->SetAnchoredPosition({0, y - h * 0.5f});
        y -= h;
    }
    const float height = kHeader + rowsHeight + kFooter;
    // Size and position must change together to hold the top edge. If a 190 row hides, a card of
    // 641 shrinks to 451 and its centre moves from -620.5 to -525.5, with the top still at -300.
    card->SetSizeDelta({kCardWidth, height});
    card->SetAnchoredPosition({0, kTop - height * 0.5f});
}

UpgradeItem* UpgradePanelCreator::CreateRow(LayoutItem& layout, const UpgradeData::UpgradeInfo& first,
                                            const UpgradeData::UpgradeInfo* second, float y) {
    const float width = kCardWidth - 80.0f;
    const bool two = second != nullptr;
    // The gap is taken out of the row's height, leaving 174 for a single row and 294 for a double
    // one.
    const float h = (two ? kTwoColumnRowHeight : kRowHeight) - kRowGap;
    // One batch: the row wakes once its parts exist.
    engine::World* world = engine::World::Current();
    world->BeginBatch();
    RectTransform* row = UIKit::Box("UpgradeItem", layout.layoutParent, {0.5f, 0.5f}, {0, y}, {width, h});
    Transform* r = row->transform();
    // Two columns share 920 less a gap of 16, so each is 452 wide and they are centred at -234 and
    // 234.
    const float colW = two ? (width - 16.0f) * 0.5f : width;
    UpgradeItem::Column a =
        BuildColumn(*kit, r, "Column1", {two ? -(colW + 16.0f) * 0.5f : 0.0f, 0}, {colW, h}, first, two);
    // Without a second type the second column exists but stays hidden.
    UpgradeItem::Column b =
        BuildColumn(*kit, r, "Column2", {(colW + 16.0f) * 0.5f, 0}, {colW, h}, two ? *second : first, true);
    b.root->SetActive(false);
    RectTransform* plus = UIKit::Box("Increase", r, {0.5f, 0.5f}, {0, 0}, {420, 110});
    engine::Text* increase = UIKit::Title(plus->transform(), "+1 LEVEL", 64.0f, Palette::Gold, Palette::Ink);
    plus->gameObject()->SetActive(false);
    // The component goes on last and gets its parts before EndBatch, so it never wakes with empty
    // columns.
    auto* item = row->gameObject()->AddComponent<UpgradeItem>();
    item->first = a;
    item->second = b;
    item->button2Parent = b.root;
    item->increaseText = increase;
    world->EndBatch();
    return item;
}

// One pass leaves at most the matching card on; an id without a card switches them all off.
void UpgradePanelCreator::ActivatePanel(int id) {
    for (LayoutItem& l : layoutItems)
        if (l.scrollParent) l.scrollParent->SetActive(l.id == id);
}

void UpgradePanelCreator::DeactivatePanel(int id) {
    if (LayoutItem* l = Find(id))
        if (l->scrollParent) l->scrollParent->SetActive(false);
}

void UpgradePanelCreator::UpdateItems(int id) {
    for (LayoutItem& l : layoutItems) {
        if (id != -1 && l.id != id) continue;
        for (UpgradeItem* item : l.upgradeItems) {
            // A row may have hidden itself at an earlier refresh. It is switched on first so that
            // UpdateItem can decide afresh, for instance once its machine has been built.
            item->gameObject()->SetActive(true);
            item->UpdateItem();
        }
        // Has to follow the row updates, since they settle which rows still count towards the
        // card's height.
        Relayout(l);
    }
}

} // namespace Game::UI
