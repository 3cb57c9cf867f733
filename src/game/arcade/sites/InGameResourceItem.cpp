/*
 * Holds the count of one entry and rewrites its label on every change.
 */
#include "game/arcade/sites/InGameResourceItem.h"

#include <cstdio>

#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

void InGameResourceItem::SetItem(const ItemSprite& sprite, Collectables::CollectableType kind, int newCount) {
    collectableType = kind;
    SetSprite(sprite);
    UpdateItemCount(newCount);
}

void InGameResourceItem::SetSprite(const ItemSprite& sprite) {
    // A null sprite keeps the icon already shown.
    if (image && sprite) image->mesh = sprite;
}

void InGameResourceItem::UpdateItemCount(int newCount) {
    count = newCount;
    if (!text) return;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%s%d", prefix, count);
    text->SetText(buffer);
}

bool InGameResourceItem::RemoveItem(int amount) {
    // The count may drop below zero: 3 minus 10 gives -7 and returns false, which tells the board
    // to remove the entry.
    UpdateItemCount(count - amount);
    return count > 0;
}

} // namespace Game
