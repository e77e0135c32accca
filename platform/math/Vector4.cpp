/*
 * Prints a Vector4 in component order, as in (1, 2, 3, 1).
 */
#include "platform/math/Vector4.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

} // namespace engine
