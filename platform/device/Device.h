#pragma once
// Device services the game calls: vibration, OS level, memory, name and id,
// quit, open a web page, store review. Everything is recorded for the state
// dump so headless runs can check what the game asked for.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// What openUrl does with an address it accepts.
enum class UrlLaunch {
    LogOnly, // headless runs and tests: record and log, start nothing (the default)
    Launch,  // a desktop session: start xdg-open with the address as its only argument
};

class Device {
public:
    /// Sets the data folder that keeps the device id.
    static void open(const std::filesystem::path& dataDir);
    /// Forgets overrides, records and the cached values (tests, a new run).
    static void reset();

    /// Vibrates the device (recorded: count and local time of the last one).
    static void vibrate();
    /// How many times vibrate() was called.
    static int vibrationCount();

    /// The OS API level (from the kernel release) unless overridden.
    static int osLevel();
    /// Makes osLevel() return n (the --os-level flag).
    static void overrideOsLevel(int n);
    /// Total memory in MB (from /proc/meminfo) unless overridden.
    static int memoryMb();
    /// Makes memoryMb() return n (the --memory-mb flag).
    static void overrideMemoryMb(int n);
    /// The machine's product or host name.
    static std::string deviceName();
    /// The stable id kept in the data folder (made on first use).
    static std::string deviceId();

    /// Asks the app loop to end after this frame.
    static void quit();
    /// True once quit() was called.
    static bool quitRequested();

    /// Opens an http or https address in the browser; anything else is refused and logged. True when accepted.
    static bool openUrl(const std::string& url);
    /// Chooses whether accepted addresses really start the browser.
    static void setUrlLaunch(UrlLaunch mode);
    /// The accepted addresses, in order.
    static std::vector<std::string> openedUrls();
    /// Waits for every started browser launcher to exit (tests, shutdown).
    static void waitForLaunches();

    /// The store's review prompt; here a logged stand-in that is counted.
    static void requestStoreReview();

    /// Every value and record above as a JSON object for the state dump.
    static nlohmann::json dump();
};

} // namespace engine
