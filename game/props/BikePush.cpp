#include "game/props/BikePush.h"

#include "game/bike/BikeController.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

namespace {

struct Contact {
    engine::ObjectId prop;
    engine::ObjectId body;
    double since = 0;    // scaled seconds of the first push
    float given = 0;     // newtons for one step, the strongest push so far
};

// A handful of live contacts at most: a flat list, pruned as it is used.
std::vector<Contact>& contacts() {
    static std::vector<Contact> list;
    return list;
}

} // namespace

void BikePush::up(engine::Rigidbody& body, const engine::GameObject& prop, float newtons) {
    if (!(newtons > 0)) return;
    const double now = engine::Time::timeAsDouble();
    auto& list = contacts();
    std::erase_if(list, [now](const Contact& c) { return now - c.since >= kContactSeconds; });
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Contact& c) { return c.prop == prop.id() && c.body == body.id(); });
    float extra = newtons;
    if (it == list.end()) {
        list.push_back({prop.id(), body.id(), now, newtons});
    } else {
        extra = newtons - it->given;
        it->given = std::max(it->given, newtons);
    }
    if (extra > 0) body.addForce({0, extra, 0}, engine::ForceMode::Force);
}

engine::Rigidbody* BikePush::bikeBodyOf(const engine::GameObject& part) {
    if (const BikeController* bike = part.getComponentInParent<BikeController>()) {
        if (engine::Rigidbody* body = bike->m_body.get()) return body;
    }
    // Before the controller has taken its body (or on a bare test bike), the body the part rides on.
    return part.getComponentInParent<engine::Rigidbody>();
}

void BikePush::reset() { contacts().clear(); }
