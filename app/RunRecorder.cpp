/*
 * Turns live input and app changes into recorded events, each stamped with a frame number, and
 * passes them to one writer. open() starts the file before it installs the input tap, so no event
 * reaches a closed writer, and finish() removes the tap before it closes the file.
 */
#include "app/RunRecorder.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace flipline {

using engine::RecordedEvent;

// The tap captures `this`, so it must not outlive a recorder that is destroyed while its file is
// still open.
RunRecorder::~RunRecorder() {
    if (writer_.isOpen()) engine::Input::setEventTap(nullptr);
}

bool RunRecorder::open(const std::filesystem::path& file, const engine::RecordingStart& start, std::string& error) {
    if (!writer_.open(file, start, error)) return false;
    width_ = start.screenWidth;
    height_ = start.screenHeight;
    // The tap runs in the input refresh of the frame that takes the event in.
    engine::Input::setEventTap([this](const engine::InputEvent& input) {
        RecordedEvent event;
        event.frame = engine::Time::frameCount();
        event.input = input;
        writer_.add(event);
    });
    return true;
}

void RunRecorder::noteBackground(bool background) {
    if (!writer_.isOpen()) return;
    RecordedEvent event;
    // The change comes between frames and belongs to the one about to run: noted after frame 41,
    // it is stamped 42.
    event.frame = engine::Time::frameCount() + 1;
    event.kind = background ? RecordedEvent::Kind::Background : RecordedEvent::Kind::Foreground;
    writer_.add(event);
}

void RunRecorder::noteScreen(int width, int height) {
    if (!writer_.isOpen() || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    RecordedEvent event;
    event.frame = engine::Time::frameCount() + 1;
    event.kind = RecordedEvent::Kind::Screen;
    event.width = width;
    event.height = height;
    writer_.add(event);
}

bool RunRecorder::finish(int64_t lastFrame, std::string& error) {
    engine::Input::setEventTap(nullptr);
    return writer_.finish(lastFrame, error);
}

} // namespace flipline
