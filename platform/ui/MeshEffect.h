#pragma once
// Base of components that rewrite a widget's geometry before it is drawn (a
// colour gradient, a shadow). The UI system calls modifyMesh on every active
// effect of a widget's object, in component order, each time it rebuilds the
// widget's mesh. Coordinates are the widget's own (see UiMesh).
#include "platform/core/Component.h"
#include "platform/ui/UiMesh.h"

namespace engine {

class MeshEffect : public Component {
public:
    /// Rewrites the widget's vertices in place.
    virtual void modifyMesh(UiMesh& mesh) = 0;
};

} // namespace engine
