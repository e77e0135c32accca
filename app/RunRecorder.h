#pragma once
// Writes a run's recording as it plays: every input event at the game frame
// that takes it in, trips to the background and screen changes at the frame
// they come before. The app owns it next to the loop.
#include "platform/record/RecordingWriter.h"

#include <filesystem>
#include <string>

namespace flipline {

class RunRecorder {
public:
    RunRecorder() = default;
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// Writes the start and listens to input from now on; false with `error` set when the file fails.
    bool open(const std::filesystem::path& file, const engine::RecordingStart& start, std::string& error);
    /// The app goes to the background (true) or comes back, before the next game frame.
    void noteBackground(bool background);
    /// The screen is now this size; recorded when it changed.
    void noteScreen(int width, int height);
    /// After each game frame: hands the lines to the file.
    void endOfFrame() { writer_.flush(); }
    /// Ends the recording after `lastFrame`; false with `error` set when it could not be written whole.
    bool finish(int64_t lastFrame, std::string& error);

private:
    engine::RecordingWriter writer_;
    int width_ = 0, height_ = 0; // pixels, as last recorded
};

} // namespace flipline
