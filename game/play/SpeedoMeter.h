#pragma once
// The gameplay scene's speedometer: copies the ridden bike's speed and engine
// RPM every physics step and holds the dial's ranges; when the scene gives it
// texts it shows both on the HUD each frame ("72.4 km/h", "8450 rpm").
#include "game/play/SpeedDisplay.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>

namespace engine {
class Text;
}

class SpeedoMeter : public SpeedDisplay {
public:
    float speed = 0; // km/h, one decimal as the bike gives it
    float RPM = 0;
    engine::Ref<BikeController> linkToBike_; // the ridden bike (the level start sets it)
    // Dial settings: the value at each end of the dial and the needle angles, degrees.
    float topSpeed = 0, stopAngle = 0, topSpeedAngle = 0;
    float topRPM = 0, stopRPMAngle = 0, topRPMAngle = 0;
    engine::Ref<engine::Text> speedText; // HUD read-outs; either may be absent
    engine::Ref<engine::Text> rpmText;

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

    /// Copies speed and RPM from the bike.
    void fixedUpdate() override;
    /// Writes the read-outs when they changed.
    void update() override;

    void linkToBike(BikeController* bike) override;
    /// "sport" sets the sport dial (210 km/h, 12000 rpm) and waits half a second; anything else does nothing.
    engine::Routine SetSpeedometerSettings(std::string par);
    /// Kept for the scenes that call it; does nothing.
    void findCurrentBike() {}

    /// "72.4 km/h": the speed with one decimal.
    static std::string speedLabel(float kmh);
    /// "8450 rpm": whole revolutions per minute.
    static std::string rpmLabel(float rpm);

private:
    float shownSpeed_ = -1, shownRpm_ = -1;
};
