#pragma once
// Plays a recording back into a run: before each game frame it sends that
// frame's input through the scripted backend and its trips to the background
// and screen changes to the app, and it says when the recorded run ended.
#include "platform/record/Recording.h"

#include <functional>

namespace flipline {

class ReplayFeed {
public:
    struct Handlers {
        std::function<void(bool background)> background;
        std::function<void(int width, int height)> screen;
    };

    ReplayFeed(engine::Recording recording, Handlers handlers);

    const engine::Recording& recording() const { return recording_; }
    /// Sends everything recorded for game frame `frame` (call before that frame's tick, frames in order).
    void feed(int64_t frame);
    /// True once `framesRun` frames have run: the recorded run ended there.
    bool finished(int64_t framesRun) const { return framesRun >= recording_.lastFrame; }

private:
    engine::Recording recording_;
    Handlers handlers_;
    size_t next_ = 0; // the first event not sent yet
};

} // namespace flipline
