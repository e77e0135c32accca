#pragma once
// The social stand-in: initialise with a completion callback, report the app's
// activation, and two flags. <data>/social.json sets whether initialisation
// succeeds and whether a player is logged in. The completion callback runs on
// the main thread, on the frame after init() (through the main-thread queue).
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct SocialSettings {
    bool initSucceeds = true;
    bool loggedIn = false;
};

class SocialSdk {
public:
    /// Reads <dataDir>/social.json (a broken file: one log line, defaults).
    static void loadSettings(const std::filesystem::path& dataDir);
    static SocialSettings& settings();
    /// Forgets state and settings (a new run, tests).
    static void reset();

    /// Starts initialisation; onComplete runs on the main thread once it is over (even when it failed).
    static void init(std::function<void()> onComplete);
    static bool isInitialized();
    static bool isLoggedIn();
    /// Reports that the app was activated.
    static void activateApp();
    /// How many activations and init requests were reported (tests, dump).
    static int activationCount();
    static int initRequests();
};

} // namespace engine
