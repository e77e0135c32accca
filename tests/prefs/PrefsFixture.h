#pragma once
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/prefs/TempDir.h"

#include <gtest/gtest.h>

namespace flipline_test {

// Each test gets its own data folder and a quiet log; the settings are closed after.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
    }
    void TearDown() override { engine::Prefs::close(); }

    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::filesystem::path prefsFile() const { return dataDir() / "prefs.sqlite"; }
    void reopen() {
        engine::Prefs::close();
        ASSERT_TRUE(engine::Prefs::open(dataDir()));
    }

    TempDir dir_;
};

} // namespace flipline_test
