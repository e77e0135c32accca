#pragma once
// A level explosive's script (the props' `TNTScripts` is one): told by the
// rider's contact that it is to go off; the prop itself explodes.
#include "platform/core/Component.h"

class Explosive : public engine::Component {
public:
    /// Sets the explosive to go off (its isDestroy).
    virtual void arm() = 0;
};
