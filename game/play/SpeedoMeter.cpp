/*
 * Carries the linked bike's readings to the HUD in two stages. The physics step copies speed and
 * RPM into fields, and the frame update formats a field only when it differs from the value last
 * handled. The dial ranges are plain settings that neither stage reads; a routine fills them for
 * one named dial.
 */
#include "game/play/SpeedoMeter.h"

#include "game/bike/BikeController.h"
#include "platform/core/MethodTable.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr float kSettingsWait = 0.5f; // seconds the settings routine lasts
} // namespace

const engine::FieldTable& SpeedoMeter::fields() const {
    using engine::field;
    using S = SpeedoMeter;
    static const auto table = engine::FieldTable::of<S>(
        {
            field("speed", &S::speed),
            field("RPM", &S::RPM),
            field("linkToBike", &S::linkToBike_),
            field("topSpeed", &S::topSpeed),
            field("stopAngle", &S::stopAngle),
            field("topSpeedAngle", &S::topSpeedAngle),
            field("topRPM", &S::topRPM),
            field("stopRPMAngle", &S::stopRPMAngle),
            field("topRPMAngle", &S::topRPMAngle),
            field("speedText", &S::speedText),
            field("rpmText", &S::rpmText),
        },
        &Component::fields());
    return table;
}

const engine::MethodTable& SpeedoMeter::methods() const {
    static const auto table = engine::MethodTable::of<SpeedoMeter>({{"findCurrentBike", &SpeedoMeter::findCurrentBike}});
    return table;
}

void SpeedoMeter::linkToBike(BikeController* bike) { linkToBike_ = bike; }

void SpeedoMeter::fixedUpdate() {
    // Without a bike the last readings stay in place rather than falling to zero.
    const BikeController* bike = linkToBike_.get();
    if (!bike) return;
    speed = bike->bikeSpeed;
    RPM = bike->EngineRPM;
}

void SpeedoMeter::update() {
    // The remembered value starts at -1, so a standing bike's 0 is still written on the first
    // frame.
    if (speed != shownSpeed_) {
        if (engine::Text* t = speedText.get()) t->setText(speedLabel(speed));
        shownSpeed_ = speed;
    }
    if (RPM != shownRpm_) {
        if (engine::Text* t = rpmText.get()) t->setText(rpmLabel(RPM));
        shownRpm_ = RPM;
    }
}

engine::Routine SpeedoMeter::SetSpeedometerSettings(std::string par) {
    // The settings change before the wait begins, so the half second delays only what follows the
    // routine, not the new values.
    if (par != "sport") co_return;
    topSpeedAngle = 0;
    topSpeed = 210;
    stopAngle = -215;
    topRPM = 12000;
    stopRPMAngle = -200;
    topRPMAngle = 0;
    co_await engine::Wait::seconds(kSettingsWait);
}

std::string SpeedoMeter::speedLabel(float kmh) {
    char text[32];
    // The sign is dropped and a non-finite value reads as zero: -12.34 gives "12.3 km/h", NaN
    // gives "0.0 km/h".
    std::snprintf(text, sizeof text, "%.1f km/h", std::isfinite(kmh) ? std::fabs(kmh) : 0.0f);
    return text;
}

std::string SpeedoMeter::rpmLabel(float rpm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f rpm", std::isfinite(rpm) ? std::fabs(rpm) : 0.0f);
    return text;
}
