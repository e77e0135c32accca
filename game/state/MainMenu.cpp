/*
 * Returns the statics that cross scenes to their header values; only isLaunch restarts as true.
 */
#include "game/state/MainMenu.h"

void MainMenu::resetStatics() {
    Instance.reset();
    CurrentLevel = 0;
    CurrentBike = 0;
    toLevelSelection = false;
    bikeindex = 0;
    weeklyReward = false;
    isLaunch = true;
    animationend = false;
}
