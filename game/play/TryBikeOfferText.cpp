/*
 * Builds the offer's sentence from the bike index that UnlockBikeCompleteView holds whenever the
 * object is enabled, so that view must have chosen its bike first.
 */
#include "game/play/TryBikeOfferText.h"

#include "game/menu/UnlockBikeCompleteView.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/Text.h"

const engine::FieldTable& TryBikeOfferText::fields() const {
    using T = TryBikeOfferText;
    static const auto table = engine::FieldTable::of<T>(
        {engine::field("bikeNames", &T::bikeNames), engine::field("text", &T::text)}, &Component::fields());
    return table;
}

void TryBikeOfferText::onEnable() {
    if (engine::Text* t = text.get()) t->setText(line(UnlockBikeCompleteView::offeredBike()));
}

std::string TryBikeOfferText::line(int index) const {
    // The range checks come before the element is read. With two names, index 2 fails the size
    // check and the sentence says "bike 3".
    const bool named = index >= 0 && static_cast<size_t>(index) < bikeNames.size() && !bikeNames[index].empty();
    const std::string bike = named ? "the " + bikeNames[static_cast<size_t>(index)] : "bike " + std::to_string(index + 1);
    return "Ride " + bike + " in the next level";
}
