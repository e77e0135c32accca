/*
 * Gathers the static fields of three classes into JSON objects keyed by class and then by field
 * name. registerSection hands over the function itself, not a finished result, so the values are
 * those at the time of the call. The fields are listed by hand, so a new static stays out of the
 * dump until it is added here.
 */
#include "game/state/GameStateDump.h"

#include "game/state/GameConfig.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/StateDump.h"

namespace GameStateDump {

nlohmann::json statics() {
    using G = GameConfig;
    // A list made only of pairs that start with a string becomes a JSON object, not an array.
    nlohmann::json config{
        {"maxLevel", G::maxLevel},           {"coinInit", G::coinInit},
        {"interStartGame", G::interStartGame}, {"restartInter", G::restartInter},
        {"numberWinAnim", G::numberWinAnim}, {"hdGraphic", G::hdGraphic},
        {"musiconoff", G::musiconoff},       {"interCompleteShow", G::interCompleteShow},
        {"soundonoff", G::soundonoff},       {"vibraonoff", G::vibraonoff},
        {"soundAds", G::soundAds},           {"checkStart", G::checkStart},
        {"videoAdsCoins", G::videoAdsCoins}, {"VideoBikeIndex", G::VideoBikeIndex},
    };
    using M = MainMenu;
    // The instance reference is reduced to whether one is live.
    nlohmann::json menu{
        {"Instance", static_cast<bool>(M::Instance)}, {"CurrentLevel", M::CurrentLevel},
        {"CurrentBike", M::CurrentBike},              {"toLevelSelection", M::toLevelSelection},
        {"bikeindex", M::bikeindex},                  {"weeklyReward", M::weeklyReward},
        {"isLaunch", M::isLaunch},                    {"animationend", M::animationend},
    };
    using P = GameManager;
    // Three numbers form no key and value pair, so the position is written as an array, [0.0, 0.0,
    // 0.0] after a reset.
    const auto& p = P::lastPointPosition;
    nlohmann::json play{
        {"instance", static_cast<bool>(P::instance)},
        {"currentTimer", P::currentTimer},
        {"star", P::star},
        {"isRespawn", P::isRespawn},
        {"lastPointPosition", {p.x, p.y, p.z}},
        {"numberMainSound", P::numberMainSound},
        {"isFail", P::isFail},
        {"isComplete", P::isComplete},
        {"isRewardPanelShown", P::isRewardPanelShown},
    };
    return {{"GameConfig", config}, {"MainMenu", menu}, {"GameManager", play}};
}

void registerSection() { engine::StateDump::addSection("statics", statics); }

} // namespace GameStateDump
