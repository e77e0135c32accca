/*
 * Handles the two answers of the rating panel: each is reported to analytics, remembered in the
 * preferences and closes the panel.
 */
#include "game/menu/RatesUsView.h"

#include "game/services/AnalyticsManager.h"
#include "game/state/StoredKeys.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace {
// These values go to analytics only; the stored key gets 1 for either answer.
constexpr int kLowAnswer = 14;
constexpr int kTopAnswer = 5;
} // namespace

void RatesUsView::Rate14() {
    AnalyticsManager::Instance()->RatesUs(kLowAnswer);
    engine::Prefs::setInt(StoredKeys::Rates, 1);
    gameObject()->setActive(false);
}

void RatesUsView::Rate5() {
    AnalyticsManager::Instance()->RatesUs(kTopAnswer);
    // Only this answer asks for the store prompt. Nothing is read back from the request, so the
    // answer is remembered whether or not a prompt appears.
    engine::Device::requestStoreReview();
    engine::Prefs::setInt(StoredKeys::Rates, 1);
    gameObject()->setActive(false);
}

const engine::MethodTable& RatesUsView::methods() const {
    static const auto table = engine::MethodTable::of<RatesUsView>({
        {"Rate14", &RatesUsView::Rate14},
        {"Rate5", &RatesUsView::Rate5},
    });
    return table;
}

const engine::FieldTable& RatesUsView::fields() const {
    static const auto table = engine::FieldTable::of<RatesUsView>({}, &Component::fields());
    return table;
}
