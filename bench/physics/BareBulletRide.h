#pragma once
// The benchmark scene built directly on Bullet, with nothing of ours in
// between: a bike-like body held in the x-y plane on two sphere-cast wheels,
// a track of static boxes and a few dynamic props. It is the yardstick the
// engine-built scene is measured against.
#include <memory>

namespace bench {

struct BareBulletRideState;

class BareBulletRide {
public:
    BareBulletRide();
    ~BareBulletRide();
    /// One fixed step of 0.02 s: wheel forces, then the world step.
    void step();
    /// The bike body's x position, metres (the benches check the ride moves).
    float bikeX() const;

private:
    std::unique_ptr<BareBulletRideState> state_;
};

} // namespace bench
