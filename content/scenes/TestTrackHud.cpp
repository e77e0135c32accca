/*
 * Copies the rider's speed and clock to the screen on each update, and fills in and reveals the
 * finish banner when told to. Every text handle is optional, and an unset one is skipped.
 */
#include "content/scenes/TestTrackHud.h"

#include "content/scenes/TestTrackRider.h"
#include "platform/core/GameObject.h"
#include "platform/math/NumberText.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace content {

namespace {
constexpr int kSecondsPerMinute = 60;
constexpr int kMaxMinutes = 99; // the clock shows two digits of minutes
} // namespace

void TestTrackHud::update() {
    if (!rider) return;
    if (speedText) speedText->setText(engine::NumberText::oneDecimal(rider->speedKmh()) + " km/h");
    if (timeText) timeText->setText(rideTime(rider->elapsed()));
}

void TestTrackHud::showFinish(float seconds) {
    if (finishText) finishText->setText("Finished in " + rideTime(seconds));
    if (finishBanner) finishBanner->setActive(true);
}

std::string TestTrackHud::rideTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return "--:--";
    // The cap is 99 * 60 + 59 = 5999, so 6100 s shows "99:59". It is applied before the conversion
    // to long, which keeps huge times in range. 125.7 s floors to 125 and gives "02:05".
    const long whole = std::lround(std::floor(std::fmin(seconds, float(kMaxMinutes * kSecondsPerMinute + 59))));
    char text[24];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / kSecondsPerMinute, whole % kSecondsPerMinute);
    return text;
}

} // namespace content
