#pragma once
// Base of every visible widget: a colour, whether pointers can hit it, and the
// mesh it builds inside its rectangle. Drawn in hierarchy order (a later
// sibling on top of an earlier one, children on top of their parent).
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRect.h"

#include <memory>

namespace engine {

class Texture;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // false: pointers pass through this widget

    /// Builds the widget's geometry inside `rect` (its own coordinates).
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    virtual void populateMesh(UiMesh& mesh, const UiRect& rect) const = 0;
    /// The texture the mesh samples; nullptr draws plain colour.
    virtual std::shared_ptr<Texture> texture() const { return nullptr; }

    /// A multiplier set by the button or slider that drives this widget (pressed, disabled looks).
    const Color& tint() const { return tint_; }
    /// Sets that multiplier (white: no change).
    void setTint(const Color& tint) { tint_ = tint; }

private:
    Color tint_ = Color::white();
};

} // namespace engine
