// Other processes on the same data folder: a writer killed with SIGKILL, two
// writers at once, and what a running game sees of another one's writes.
#include "tests/prefs/ChildProcess.h"
#include "tests/prefs/PrefsFixture.h"

#include <chrono>
#include <map>
#include <thread>

using engine::Log;
using engine::Prefs;
using flipline_test::ChildProcess;
using flipline_test::PrefsFixture;

namespace {

ChildProcess startWriter(const std::filesystem::path& dir, const std::string& prefix, const std::string& count) {
    return ChildProcess({FLIPLINE_PREFS_WRITER, dir.string(), prefix, count});
}

} // namespace

TEST_F(PrefsFixture, EveryAcknowledgedWriteSurvivesKillNine) {
    // Kill after different numbers of acknowledgements so the signal lands at
    // different points of a commit.
    const int killAfter[] = {1, 37, 250};
    for (int round = 0; round < 3; ++round) {
        std::string prefix = "R" + std::to_string(round) + "_";
        ChildProcess writer = startWriter(dataDir(), prefix, "forever");
        ASSERT_TRUE(writer.started());
        std::string line;
        int acked = -1;
        while (acked + 1 < killAfter[round] && writer.readLine(line)) acked = std::stoi(line.substr(4));
        writer.killHard();
        EXPECT_EQ(writer.wait(), 128 + SIGKILL);
        ASSERT_EQ(acked + 1, killAfter[round]);

        Log::clear();
        ASSERT_TRUE(Prefs::open(dataDir()));
        EXPECT_FALSE(Log::contains("damaged"));
        for (int i = 0; i <= acked; ++i) {
            ASSERT_EQ(Prefs::getInt(prefix + std::to_string(i), -1), i) << "round " << round << " key " << i;
        }
        Prefs::close();
    }
}

TEST_F(PrefsFixture, TwoWritersAtOnceLoseNothing) {
    constexpr int kEach = 300;
    ChildProcess a = startWriter(dataDir(), "A", std::to_string(kEach));
    ChildProcess b = startWriter(dataDir(), "B", std::to_string(kEach));
    ASSERT_TRUE(a.started() && b.started());
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    ASSERT_TRUE(Prefs::open(dataDir()));
    EXPECT_FALSE(Log::contains("damaged"));
    for (int i = 0; i < kEach; ++i) {
        ASSERT_EQ(Prefs::getInt("A" + std::to_string(i), -1), i);
        ASSERT_EQ(Prefs::getInt("B" + std::to_string(i), -1), i);
    }
}

// A running game keeps serving its own copy; another process's writes show up
// at its next write or refresh, and neither side's keys are overwritten.
TEST_F(PrefsFixture, AnotherProcessWritesShowUpAtTheNextWriteOrRefresh) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    ASSERT_TRUE(Prefs::setInt("Mine", 1));
    {
        ChildProcess other = startWriter(dataDir(), "Other", "2");
        ASSERT_EQ(other.wait(), 0);
    }
    EXPECT_FALSE(Prefs::hasKey("Other0")) << "reads come from the in-memory copy";
    Prefs::refresh();
    EXPECT_EQ(Prefs::getInt("Other1", -1), 1);
    EXPECT_EQ(Prefs::getInt("Mine"), 1);

    {
        ChildProcess other = startWriter(dataDir(), "Later", "1");
        ASSERT_EQ(other.wait(), 0);
    }
    ASSERT_TRUE(Prefs::setInt("Mine", 2));
    EXPECT_EQ(Prefs::getInt("Later0", -1), 0);
    reopen();
    EXPECT_EQ(Prefs::getInt("Mine"), 2);
    EXPECT_EQ(Prefs::getInt("Other1", -1), 1);
    EXPECT_EQ(Prefs::getInt("Later0", -1), 0);
}

// Another process found the file damaged, set it aside and started a new one
// while this one still had the old file open: later writes must reach the new file.
TEST_F(PrefsFixture, WritesFollowTheFileWhenAnotherProcessReplacesIt) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    ASSERT_TRUE(Prefs::setInt("Mine", 1));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = prefsFile().string() + suffix;
        if (std::filesystem::exists(from)) {
            std::filesystem::rename(from, prefsFile().string() + ".damaged-test" + suffix);
        }
    }
    {
        ChildProcess other = startWriter(dataDir(), "New", "1");
        ASSERT_EQ(other.wait(), 0);
    }
    ASSERT_TRUE(Prefs::setInt("Mine", 2));
    EXPECT_TRUE(Log::contains("replaced by another process"));
    EXPECT_EQ(Prefs::getInt("New0", -1), 0);
    reopen();
    EXPECT_EQ(Prefs::getInt("Mine"), 2);
    EXPECT_EQ(Prefs::getInt("New0", -1), 0);
}

// Batches of five keys written back to back, killed after a few acknowledgements
// and a pause that moves the signal across a commit: each batch is on disk whole
// or not at all, and every acknowledged one is whole.
TEST_F(PrefsFixture, EveryBatchSurvivesKillNineWholeOrNotAtAll) {
    constexpr int kBatch = 5;
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string prefix = "R" + std::to_string(round) + "_";
        ChildProcess writer({FLIPLINE_PREFS_WRITER, dataDir().string(), prefix, "forever", std::to_string(kBatch)});
        ASSERT_TRUE(writer.started());
        std::string line;
        int acked = -1;
        while (acked < round % 3 && writer.readLine(line)) acked = std::stoi(line.substr(4));
        std::this_thread::sleep_for(std::chrono::microseconds(round * 97));
        writer.killHard();
        EXPECT_EQ(writer.wait(), 128 + SIGKILL);
        ASSERT_EQ(acked, round % 3);

        ASSERT_TRUE(Prefs::open(dataDir()));
        EXPECT_FALSE(Log::contains("damaged"));
        std::map<int, int> keysOfBatch;
        for (const auto& [key, value] : Prefs::entries()) {
            if (!key.starts_with(prefix)) continue;
            int batch = std::stoi(key.substr(prefix.size()));
            EXPECT_EQ(std::get<std::int32_t>(value), batch) << key;
            ++keysOfBatch[batch];
        }
        for (const auto& [batch, keys] : keysOfBatch) EXPECT_EQ(keys, kBatch) << "batch " << batch;
        for (int i = 0; i <= acked; ++i) EXPECT_EQ(keysOfBatch[i], kBatch) << "acknowledged batch " << i;
        Prefs::close();
    }
}
