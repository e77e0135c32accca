// The same ride gives the same state bit for bit: in two worlds one after the
// other, and in a separate run of this binary.
#include "PhysicsFixture.h"

#include "bench/physics/EngineRide.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace physics_test {
namespace {

constexpr int kRideSteps = 500;  // 10 s
constexpr const char* kChildVariable = "FLIPLINE_PRINT_RIDE_HASH";

// A fresh engine and world, a 10 s ride with a lean pulse and a braking phase, every step folded in.
uint64_t rideHash(float leanTorque = 300) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Time::setFixedDeltaTime(kStep);
    bench::EngineRide ride;
    uint64_t hash = 0;
    for (int i = 0; i < kRideSteps; ++i) {
        if (i >= 200 && i < 230) ride.bike().addTorque(Vector3(0, 0, leanTorque));
        if (i >= 400) ride.rearWheel().setBrakeTorque(800);
        host.engine().tick(kStep);
        hash = hash * 31 + ride.stateHash();
    }
    return hash;
}

TEST(DeterminismTest, RideIsIdenticalInTwoWorldsOfOneProcess) {
    const uint64_t first = rideHash();
    const uint64_t second = rideHash();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, rideHash(300.5f)) << "the hash follows the ride: a slightly different lean shows";
}

TEST(DeterminismTest, RideIsIdenticalInAnotherRunOfThisBinary) {
    if (std::getenv(kChildVariable)) {
        std::printf("ride-hash %llu\n", static_cast<unsigned long long>(rideHash()));
        return;
    }
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command = std::string(kChildVariable) + "=1 '" + self +
                                "' --gtest_filter=DeterminismTest.RideIsIdenticalInAnotherRunOfThisBinary";
    std::unique_ptr<FILE, int (*)(FILE*)> child(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(child);
    unsigned long long theirs = 0;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, child.get())) {
        if (std::sscanf(line, "ride-hash %llu", &theirs) == 1) found = true;
    }
    ASSERT_TRUE(found) << "the child run printed no hash";
    EXPECT_EQ(static_cast<unsigned long long>(rideHash()), theirs);
}

} // namespace
} // namespace physics_test
