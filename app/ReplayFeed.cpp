/*
 * Walks the recording once with an index that only moves forward, sending input to the scripted
 * backend and the rest to whichever handlers are set.
 */
#include "app/ReplayFeed.h"

#include "platform/input/ScriptedInput.h"

namespace flipline {

using engine::RecordedEvent;

ReplayFeed::ReplayFeed(engine::Recording recording, Handlers handlers)
    : recording_(std::move(recording)), handlers_(std::move(handlers)) {}

void ReplayFeed::feed(int64_t frame) {
    const auto& events = recording_.events;
    // Overdue events go out too, so events must be sorted by frame. With events at frames 3, 3 and
    // 5, feed(3) sends two, feed(4) none and feed(5) one.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const RecordedEvent& e = events[next_];
        switch (e.kind) {
        case RecordedEvent::Kind::Input: engine::ScriptedInput::send(e.input); break;
        case RecordedEvent::Kind::Background:
        case RecordedEvent::Kind::Foreground:
            if (handlers_.background) handlers_.background(e.kind == RecordedEvent::Kind::Background);
            break;
        case RecordedEvent::Kind::Screen:
            if (handlers_.screen) handlers_.screen(e.width, e.height);
            break;
        }
    }
}

} // namespace flipline
