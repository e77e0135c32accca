/*
 * Widens byte colours to floats, dividing each channel by 255.
 */
#include "platform/math/Color32.h"

#include "platform/math/Color.h"

namespace engine {

Color Color32::toColor() const { return Color::fromBytes(r, g, b, a); }

} // namespace engine
