/*
 * Maps a name such as "color.g" to its channel, here 1; the size test comes first and keeps the
 * later indexing in range.
 */
#include "platform/anim/AnimatedProperties.h"

namespace engine {

int colorChannelIndex(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '.') {
        return -1;
    }
    switch (name.back()) {
    case 'r': return 0;
    case 'g': return 1;
    case 'b': return 2;
    case 'a': return 3;
    default: return -1;
    }
}

} // namespace engine
