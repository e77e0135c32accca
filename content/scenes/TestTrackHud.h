#pragma once
// The ride's on-screen numbers: speed in km/h with one decimal and the run's
// clock, refreshed every frame from the rider; and the finish banner.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace content {

class TestTrackRider;

class TestTrackHud : public engine::Component {
public:
    engine::Ref<TestTrackRider> rider;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> finishBanner;  // hidden until the finish
    engine::Ref<engine::Text> finishText;

    void update() override;

    /// Shows "Finished in mm:ss" for a run of that many seconds.
    void showFinish(float seconds);

    /// "mm:ss" of a ride time: whole minutes and whole seconds, truncated (59.9 s is "00:59");
    /// "--:--" for a negative or non-finite time.
    static std::string rideTime(float seconds);
};

} // namespace content
