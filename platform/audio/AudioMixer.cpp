#include "platform/audio/AudioMixer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kChunkFrames = 256;     // generator voices render through a scratch block of this size
constexpr size_t kQueueReserve = 512; // commands; growing past this allocates on the main thread only
std::atomic<uint32_t> gNextMixerId{1};
} // namespace

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(outputRate), id_(gNextMixerId.fetch_add(1)), slots_(kVoices), seen_(kVoices), published_(kVoices), voices_(kVoices),
      scratch_(static_cast<size_t>(kChunkFrames) * kChannels) {
    for (int i = kVoices - 1; i >= 0; --i) freeSlots_.push_back(static_cast<uint32_t>(i));
    pending_.reserve(kQueueReserve);
    applying_.reserve(kQueueReserve);
}

// ---- main thread ---------------------------------------------------------

bool AudioMixer::current(VoiceHandle voice) const {
    return voice.valid() && voice.mixer == id_ && voice.slot < slots_.size() && slots_[voice.slot].busy &&
           slots_[voice.slot].generation == voice.generation;
}

void AudioMixer::push(Command command) {
    std::lock_guard lock(commandLock_);
    pending_.push_back(std::move(command));
}

VoiceHandle AudioMixer::start(VoiceStart start) {
    if (freeSlots_.empty()) {
        if (!warnedFull_) Log::warn("audio mixer: all ", kVoices, " voices are busy; new sounds are dropped");
        warnedFull_ = true;
        return {};
    }
    const uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    Slot& slot = slots_[index];
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.busy = true;
    slot.lastSerial = nextSerial_++;
    slot.askedFrame = std::max(0.0, start.startFrame);

    Command command;
    command.kind = Command::Kind::Start;
    command.slot = index;
    command.generation = slot.generation;
    command.serial = slot.lastSerial;
    command.start = std::move(start);
    push(std::move(command));
    return {index, slot.generation, id_};
}

void AudioMixer::set(VoiceHandle voice, const VoiceSettings& settings) {
    if (!current(voice)) return;
    Command command;
    command.kind = Command::Kind::Set;
    command.slot = voice.slot;
    command.generation = voice.generation;
    command.settings = settings;
    push(std::move(command));
}

void AudioMixer::seek(VoiceHandle voice, double frame) {
    if (!current(voice)) return;
    Slot& slot = slots_[voice.slot];
    slot.lastSerial = nextSerial_++;
    slot.askedFrame = std::max(0.0, frame);
    Command command;
    command.kind = Command::Kind::Seek;
    command.slot = voice.slot;
    command.generation = voice.generation;
    command.serial = slot.lastSerial;
    command.frame = slot.askedFrame;
    push(std::move(command));
}

void AudioMixer::stop(VoiceHandle voice) {
    if (!current(voice)) return;
    Command command;
    command.kind = Command::Kind::Stop;
    command.slot = voice.slot;
    command.generation = voice.generation;
    push(std::move(command));
    // Commands are applied in order, so the slot may be reused at once: the
    // audio thread sees this stop before the next start in the same slot.
    slots_[voice.slot].busy = false;
    freeSlots_.push_back(voice.slot);
}

VoiceState AudioMixer::state(VoiceHandle voice) const {
    if (!current(voice)) return {};
    const Slot& slot = slots_[voice.slot];
    if (seenSerial_ < slot.lastSerial) return {true, slot.askedFrame};
    const Published& p = seen_[voice.slot];
    if (p.generation != voice.generation) return {true, slot.askedFrame};
    return {p.active, p.frame};
}

void AudioMixer::collect() {
    {
        std::lock_guard lock(publishLock_);
        seen_ = published_;
        seenSerial_ = publishedSerial_;
    }
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.busy || seenSerial_ < slot.lastSerial) continue;
        if (seen_[i].generation == slot.generation && !seen_[i].active) {
            slot.busy = false;
            freeSlots_.push_back(i);
        }
    }
    // Warn again only after the pool has really drained, not each time it brushes full.
    if (freeSlots_.size() > kVoices / 4) warnedFull_ = false;
}

int AudioMixer::busyVoices() const {
    return kVoices - static_cast<int>(freeSlots_.size());
}

// ---- audio thread --------------------------------------------------------

void AudioMixer::render(float* out, int frames) {
    if (frames <= 0) return;
    applyCommands();
    std::fill_n(out, static_cast<size_t>(frames) * kChannels, 0.0f);
    const bool held = paused();
    for (Voice& voice : voices_) {
        if (voice.active && (!held || voice.settings.ignoreListenerPause)) mixVoice(voice, out, frames);
    }
    const float master = std::clamp(masterVolume(), 0.0f, 1.0f);
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
    publish();
}

void AudioMixer::advanceSilently(int frames) {
    if (frames <= 0) return;
    applyCommands();
    const bool held = paused();
    for (Voice& voice : voices_) {
        if (!voice.active || voice.settings.paused || (held && !voice.settings.ignoreListenerPause)) continue;
        // A generator keeps no place to move on; a clip jumps to where the walk would end.
        if (voice.samples) skipClip(voice, frames);
        voice.currentGain = voice.settings.gain;
        if (!voice.active) voice.samples.reset();
    }
    publish();
}

void AudioMixer::applyCommands() {
    {
        std::unique_lock lock(commandLock_, std::try_to_lock);
        if (!lock.owns_lock()) return; // the game is pushing right now; take the queue next block
        applying_.swap(pending_);
    }
    for (Command& command : applying_) apply(command);
    applying_.clear();
}

void AudioMixer::apply(Command& command) {
    Voice& voice = voices_[command.slot];
    appliedSerial_ = std::max(appliedSerial_, command.serial);
    if (command.kind == Command::Kind::Start) {
        voice.generation = command.generation;
        voice.samples = std::move(command.start.samples);
        voice.generator = std::move(command.start.generator);
        voice.frame = command.start.startFrame;
        voice.settings = command.start.settings;
        voice.currentGain = voice.settings.gain;
        voice.active = voice.samples ? voice.samples->frames() > 0 : voice.generator != nullptr;
        return;
    }
    if (voice.generation != command.generation || !voice.active) return;
    switch (command.kind) {
    case Command::Kind::Set: voice.settings = command.settings; break;
    case Command::Kind::Seek: voice.frame = command.frame; break;
    case Command::Kind::Stop:
        voice.active = false;
        voice.samples.reset();
        voice.generator.reset();
        break;
    case Command::Kind::Start: break;
    }
}

void AudioMixer::mixVoice(Voice& voice, float* out, int frames) {
    if (voice.settings.paused) return;
    if (voice.samples) {
        mixClip(voice, out, frames);
    } else {
        mixGenerator(voice, out, frames);
    }
    if (!voice.active) {
        voice.samples.reset();
        voice.generator.reset();
    }
}

// Moves a clip voice on by `frames` output frames and calls sample(i, i0, i1, t, gain) for each one it
// sounds: the mix and the silent advance share this walk, so a voice ends on the same frame in both.
template <class Sample> void AudioMixer::stepClip(Voice& voice, int frames, Sample&& sample) {
    const ClipSamples& clip = *voice.samples;
    const int length = clip.frames();
    const double step = std::clamp(voice.settings.pitch, 0.0f, 3.0f) * static_cast<double>(clip.frequency) /
                        static_cast<double>(outputRate_);
    if (step <= 0.0) return; // pitch 0: the voice holds its place
    const float target = voice.settings.gain;
    const float gainStep = (target - voice.currentGain) / static_cast<float>(frames);
    float gain = voice.currentGain;
    double frame = voice.frame;
    for (int i = 0; i < frames; ++i) {
        if (frame >= length) {
            if (!voice.settings.loop) {
                voice.active = false;
                break;
            }
            frame = std::fmod(frame, static_cast<double>(length));
        }
        const int i0 = static_cast<int>(frame);
        const float t = static_cast<float>(frame - i0);
        const int i1 = i0 + 1 < length ? i0 + 1 : (voice.settings.loop ? 0 : i0);
        gain += gainStep;
        sample(i, i0, i1, t, gain);
        frame += step;
    }
    if (!voice.settings.loop && frame >= length) voice.active = false;
    voice.frame = voice.active ? frame : static_cast<double>(length);
    voice.currentGain = target;
}

// The walk of stepClip without visiting each frame, to the same bit. The walk adds `step` to a
// double again and again; while the position stays inside one binade [2^(e-1), 2^e) every sum is
// rounded to the same spacing u, so each addition adds the same amount (step rounded to a multiple
// of u) and a run of them is one exact multiplication in whole units of u. Where that rounding
// would be a tie (it then depends on the position's last bit), and below 1, it takes single steps.
void AudioMixer::skipClip(Voice& voice, int frames) {
    const ClipSamples& clip = *voice.samples;
    const int length = clip.frames();
    const double step = std::clamp(voice.settings.pitch, 0.0f, 3.0f) * static_cast<double>(clip.frequency) /
                        static_cast<double>(outputRate_);
    if (step <= 0.0) return; // pitch 0: the voice holds its place
    double frame = voice.frame;
    long long left = frames;
    while (left > 0) {
        if (frame >= length) {
            if (!voice.settings.loop) {
                voice.active = false;
                break;
            }
            frame = std::fmod(frame, static_cast<double>(length));
        }
        if (frame < 1.0) {
            frame += step;
            --left;
            continue;
        }
        int exponent = 0;
        std::frexp(frame, &exponent); // frame in [2^(exponent-1), 2^exponent)
        const double unit = std::ldexp(1.0, exponent - 53);
        const double units = step / unit; // exact: a power of two apart
        const double whole = std::floor(units);
        if (units - whole == 0.5 || units >= 0x1p52) {
            frame += step;
            --left;
            continue;
        }
        const long long add = static_cast<long long>(units - whole > 0.5 ? whole + 1 : whole);
        if (add == 0) break; // every sum rounds back to the same place: the voice never moves on
        // A run takes steps from positions P (in units) below the clip's end, and whose exact sum
        // P + units stays below the binade's end 2^53 (past it the spacing doubles): P < 2^53 - whole.
        const long long at = static_cast<long long>(frame / unit);
        const double lengthUnits = static_cast<double>(length) / unit; // exact, and may pass 2^53
        const long long binadeEnd = (1LL << 53) - static_cast<long long>(whole);
        const long long end = lengthUnits >= 0x1p53 ? binadeEnd : std::min(binadeEnd, static_cast<long long>(lengthUnits));
        if (end <= at) {
            frame += step; // the step that leaves the binade
            --left;
            continue;
        }
        const long long taken = std::min(left, (end - at + add - 1) / add);
        frame = static_cast<double>(at + taken * add) * unit;
        left -= taken;
    }
    if (!voice.settings.loop && frame >= length) voice.active = false;
    voice.frame = voice.active ? frame : static_cast<double>(length);
}

void AudioMixer::mixClip(Voice& voice, float* out, int frames) {
    const ClipSamples& clip = *voice.samples;
    const int channels = clip.channels;
    const float* data = clip.data.data();
    stepClip(voice, frames, [&](int i, int i0, int i1, float t, float gain) {
        const float* a = data + static_cast<ptrdiff_t>(i0) * channels;
        const float* b = data + static_cast<ptrdiff_t>(i1) * channels;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
    });
}

void AudioMixer::mixGenerator(Voice& voice, float* out, int frames) {
    const float target = voice.settings.gain;
    const float gainStep = (target - voice.currentGain) / static_cast<float>(frames);
    float gain = voice.currentGain;
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int n = std::min(kChunkFrames, frames - done);
        voice.generator->render(scratch_.data(), n, outputRate_);
        float* dst = out + static_cast<ptrdiff_t>(done) * kChannels;
        for (int i = 0; i < n; ++i) {
            gain += gainStep;
            dst[2 * i] += scratch_[2 * i] * gain;
            dst[2 * i + 1] += scratch_[2 * i + 1] * gain;
        }
    }
    voice.currentGain = target;
}

void AudioMixer::publish() {
    std::unique_lock lock(publishLock_, std::try_to_lock);
    if (!lock.owns_lock()) return; // the game is reading; publish after the next block
    for (size_t i = 0; i < voices_.size(); ++i) {
        published_[i] = {voices_[i].generation, voices_[i].active, voices_[i].frame};
    }
    publishedSerial_ = appliedSerial_;
}

} // namespace engine
