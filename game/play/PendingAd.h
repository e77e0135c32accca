#pragma once
// One ad that a caller waits for. At most one is out at a time, so a second
// tap cannot subscribe, pay or revive twice; and one that has not opened after
// kOpenLimitSeconds of real time is given up by its caller (the game clock may
// stand still meanwhile), so no button or panel waits on it for ever. The ads
// manager ends every ad that did open, with its close or its failure.
struct PendingAd {
    static constexpr float kOpenLimitSeconds = 5.0f; // real seconds from the request to the ad on screen

    bool out = false;    // asked for, not yet ended
    bool opened = false; // on screen

    /// Starts a request; false when one is out already.
    bool begin() {
        if (out) return false;
        out = true;
        opened = false;
        return true;
    }
    /// The ad reports it is on screen.
    void markOpened() {
        if (out) opened = true;
    }
    /// Ends the request; true the first time, so a late second end does nothing.
    bool end() {
        if (!out) return false;
        out = false;
        opened = false;
        return true;
    }
    /// True when the request is out and has waited past its limit without opening.
    bool unopened() const { return out && !opened; }
};
