// Clip samples: creation checks, reads and writes with offsets, sub-clips.
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Silences and empties the log before each test, since refusals are checked by the message they
// leave there as well as by the null or false result.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    /// A stereo clip of 8 frames whose samples count 0, 1, 2, ... so every read is checkable.
    static AudioClipPtr counting() {
        // Sixteen floats make 8 stereo frames: frame n holds the values 2n and 2n + 1, so a wrong
        // offset or a swapped channel shows in the numbers.
        std::vector<float> data(16);
        std::iota(data.begin(), data.end(), 0.0f);
        return AudioClip::fromSamples("count", data, 2, 8000);
    }
};

TEST_F(AudioClipTest, CreateRefusesBadLayoutsNamingTheClip) {
    struct Case {
        int length, channels, frequency;
        const char* message;
    };
    // Length, channel count and frequency are each checked alone. The last row passes those checks
    // but is refused for its total, 100000000 frames times 8 channels, hence the different
    // message.
    const Case cases[] = {
        {0, 1, 44100, "'bad': length of 0 samples"},
        {-5, 1, 44100, "'bad': length of -5 samples"},
        {100, 0, 44100, "'bad': channel count 0"},
        {100, 9, 44100, "'bad': channel count 9"},
        {100, 1, 0, "'bad': frequency 0 Hz"},
        {100, 1, 500000, "'bad': frequency 500000 Hz"},
        {200000000, 1, 44100, "'bad': length of 200000000 samples"},
        {100000000, 8, 192000, "channels exceed the"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier row could satisfy the check.
        Log::clear();
        EXPECT_EQ(AudioClip::create("bad", c.length, c.channels, c.frequency), nullptr) << c.message;
        EXPECT_TRUE(Log::contains(c.message)) << c.message;
    }
    const AudioClipPtr good = AudioClip::create("good", 22050, 2, 44100);
    ASSERT_NE(good, nullptr);
    // samples() counts per channel, not floats: 22050 at 44100 Hz is half a second, whatever the
    // channel count.
    EXPECT_EQ(good->samples(), 22050);
    EXPECT_EQ(good->channels(), 2);
    EXPECT_FLOAT_EQ(good->length(), 0.5f);
}

TEST_F(AudioClipTest, NonFiniteSamplesAreRefused) {
    EXPECT_EQ(AudioClip::fromSamples("nan", {0.0f, std::nanf(""), 0.0f}, 1, 8000), nullptr);
    EXPECT_TRUE(Log::contains("'nan': sample 1 is NaN or infinite"));
    EXPECT_EQ(AudioClip::fromSamples("odd", {0.0f, 1.0f, 2.0f}, 2, 8000), nullptr);
    EXPECT_TRUE(Log::contains("'odd': 3 samples do not split into 2 channels"));

    AudioClipPtr clip = counting();
    // The bad value comes second on purpose: a write that checked while copying would already have
    // stored the 1.0 in sample 0, and the read below would show it.
    const std::vector<float> inf = {1.0f, INFINITY};
    EXPECT_FALSE(clip->setData(inf, 0));
    EXPECT_TRUE(Log::contains("'count': write refused, sample 1 is NaN or infinite"));
    std::vector<float> head(2);
    ASSERT_TRUE(clip->getData(head, 0));
    EXPECT_EQ(head, (std::vector<float>{0.0f, 1.0f})) << "a refused write leaves the clip as it was";
}

TEST_F(AudioClipTest, ReadsAndWritesWrapAndCheckOffsets) {
    struct Case {
        int offset;
        size_t count;
        bool ok;
        std::vector<float> expect; // what a read returns
        const char* name;
    };
    // Offsets count frames while the size of the buffer counts floats. Offset 3 starts at float 6,
    // and a read of 3 floats may end in the middle of a frame. Offset 6 starts at float 12, takes
    // four values and continues with 0 and 1. Offset 8 equals the frame count and is refused, not
    // wrapped.
    const Case cases[] = {
        {0, 4, true, {0, 1, 2, 3}, "from the start"},
        {3, 3, true, {6, 7, 8}, "offset counts frames, data is interleaved"},
        {6, 6, true, {12, 13, 14, 15, 0, 1}, "past the end wraps to the start"},
        {0, 16, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "the whole clip"},
        {0, 0, true, {}, "an empty read"},
        {-1, 2, false, {}, "negative offset"},
        {8, 2, false, {}, "offset at the end"},
        {0, 17, false, {}, "longer than the clip"},
    };
    for (const Case& c : cases) {
        // A fresh clip for each row, because the write below changes it.
        AudioClipPtr clip = counting();
        Log::clear();
        // The clip holds no -1, so a refused read that touched the buffer would be noticed.
        std::vector<float> out(c.count, -1.0f);
        EXPECT_EQ(clip->getData(out, c.offset), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(out, c.expect) << c.name;
            // Writing the same values back elsewhere, then reading them there, round-trips.
            std::vector<float> again(c.count);
            // Frame 5 is float 10, so the 16-value row writes six floats up to the end and the
            // other ten from the start, which tests wrapping on writes too.
            ASSERT_TRUE(clip->setData(out, 5)) << c.name;
            ASSERT_TRUE(clip->getData(again, 5)) << c.name;
            EXPECT_EQ(again, out) << c.name;
        } else {
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == -1.0f; })) << c.name;
            EXPECT_TRUE(Log::contains("audio clip 'count': read")) << c.name;
            // Writes follow the same limits on offset and length as reads.
            EXPECT_FALSE(clip->setData(out, c.offset)) << c.name;
            EXPECT_TRUE(Log::contains("audio clip 'count': write")) << c.name;
        }
    }
}

TEST_F(AudioClipTest, WriteDoesNotChangeSamplesAlreadyPlaying) {
    AudioClipPtr clip = counting();
    // A snapshot shares ownership of the samples as they are now. A later write must leave that
    // block alone, or a sound would change while it plays.
    const std::shared_ptr<const ClipSamples> playing = clip->snapshot();
    const std::vector<float> zeros(4, 0.0f);
    ASSERT_TRUE(clip->setData(zeros, 0));
    // Looks at sample 1 because sample 0 is zero both before and after the write and would prove
    // nothing.
    EXPECT_EQ(playing->data[1], 1.0f) << "the voice keeps what it started with";
    std::vector<float> now(2);
    ASSERT_TRUE(clip->getData(now, 0));
    EXPECT_EQ(now[1], 0.0f) << "the clip has the new samples";
}

TEST_F(AudioClipTest, SubclipTakesTheSpanAndChecksBounds) {
    AudioClipPtr clip = counting(); // 8 frames at 8000 Hz: 1 ms
    // At 8000 Hz these times are frames 2 and 6. The stop is exclusive, so the sub-clip has 4
    // frames, floats 4 to 11.
    const AudioClipPtr sub = clip->makeSubclip(0.00025f, 0.00075f);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->name(), "count-sub");
    EXPECT_EQ(sub->samples(), 4);
    EXPECT_EQ(sub->channels(), 2);
    std::vector<float> out(8);
    ASSERT_TRUE(sub->getData(out, 0));
    EXPECT_EQ(out, (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 11}));

    struct Case {
        float start, stop;
        const char* name;
    };
    // Times outside the clip are refused, not clamped. The last row lies inside it but runs from
    // 0.08 to 0.16 of a frame, which leaves no whole frame to copy.
    const Case bad[] = {
        {-0.001f, 0.0005f, "starts before the clip"},
        {0.0f, 0.002f, "ends after the clip"},
        {0.0005f, 0.0005f, "empty"},
        {0.0007f, 0.0002f, "reversed"},
        {0.00001f, 0.00002f, "shorter than one sample"},
    };
    for (const Case& c : bad) {
        Log::clear();
        EXPECT_EQ(clip->makeSubclip(c.start, c.stop), nullptr) << c.name;
        EXPECT_TRUE(Log::contains("audio clip 'count': sub-clip")) << c.name;
    }
}

} // namespace
} // namespace engine
