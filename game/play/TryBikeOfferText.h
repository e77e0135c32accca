#pragma once
// Names the bike the try-bike offer holds out: each time the offer opens (and
// has moved on to its next bike) the text reads "Ride the <name> in the next
// level" ("Ride bike 3 ..." for a bike without a name). It sits after UnlockBikeCompleteView on the offer's object, so it
// reads the offer once that has moved on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

class TryBikeOfferText : public engine::Component {
public:
    std::vector<std::string> bikeNames; // by bike index; an index past the list reads "bike <index + 1>"
    engine::Ref<engine::Text> text;

    const engine::FieldTable& fields() const override;
    void onEnable() override;

    /// What the text says for bike `index`.
    std::string line(int index) const;
};
