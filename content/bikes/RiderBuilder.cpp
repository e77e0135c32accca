/*
 * Builds a rider out of boxes, spheres and tubes, posed once from a few points in bike space. The
 * hips and the lean give the back and shoulders; the hands and feet are fixed targets, and joint()
 * finds the elbows and knees between them. Both public poses go through the same build(), so they
 * differ only in the numbers handed to it. The parts hang flat under one object, with no limb
 * hierarchy here.
 */
#include "content/bikes/RiderBuilder.h"

#include "content/bikes/BikeMeshes.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kDeg = 3.14159265f / 180;
constexpr float kBack = 0.5f;        // metres, hips to shoulders
constexpr float kThigh = 0.44f;      // metres
constexpr float kShin = 0.44f;       // metres
constexpr float kShoulders = 0.2f;   // metres from the middle
constexpr float kHips = 0.12f;       // metres from the middle
constexpr float kLimb = 0.055f;      // metres, the radius of an arm or leg

struct Pose {
    Vector3 hips;        // bike local
    float lean;          // degrees forward from upright
    Vector3 hand, foot;  // the right-hand side (x > 0); the left mirrors it
};

// The joint between two bones of these lengths from `a` to `b`, bent towards `bend`.
Vector3 joint(const Vector3& a, const Vector3& b, float first, float second, const Vector3& bend) {
    // `a` and `b` must differ, and `bend` must not lie along the line between them, or there is no
    // direction to work with.
    const Vector3 along = b - a;
    // Keeps the target 1 mm inside full stretch so the triangle can close. When `b` is farther
    // away, the joint stays near the first bone's length and the caller's second tube simply runs
    // longer to reach it.
    const float d = std::min(along.magnitude(), first + second - 0.001f);
    const Vector3 dir = along.normalized();
    // Law of cosines: `x` is how far along the line the joint lies, `h` how far off it. Two 0.44 m
    // bones spanning 0.8 m give x = 0.4 and h = 0.18.
    const float x = (d * d + first * first - second * second) / (2 * d);
    const float h = std::sqrt(std::max(first * first - x * x, 0.0f));
    const Vector3 side = (bend - dir * Vector3::dot(bend, dir)).normalized();
    return a + dir * x + side * h;
}

GameObject* build(GameObject& bike, const char* name, const Pose& pose, const RiderSkin& skin, BikeMeshes& looks) {
    GameObject* o = node(bike, name, Vector3::zero());
    // The ragdoll finds the parts in the suit by this material's name, so suit parts must share
    // it.
    auto suit = looks.colour("rider suit", skin.suit, 0.3f);
    auto trim = looks.colour("rider trim", skin.trim, 0.3f);
    auto helmet = looks.colour("rider helmet", skin.helmet, 0.7f);
    auto visor = looks.colour("rider visor", skin.visor, 0.9f);
    // Lean 0 points straight up and a positive lean tips towards +z: 30 degrees puts the shoulders
    // 0.43 m above and 0.25 m ahead of the hips.
    const Vector3 back{0, std::cos(pose.lean * kDeg), std::sin(pose.lean * kDeg)};
    const Vector3 shoulders = pose.hips + back * kBack;
    drawnPart(*o, "Hips", looks.mesh("box"), suit, pose.hips, {2 * kHips + 0.1f, 0.16f, 0.26f}, {pose.lean, 0, 0});
    drawnPart(*o, "Torso", looks.mesh("box"), suit, (pose.hips + shoulders) * 0.5f, {0.38f, kBack + 0.05f, 0.24f}, {pose.lean, 0, 0});
    // Slightly wider and deeper than the torso, so it stands 2.5 mm proud of the surface instead
    // of flickering against it.
    drawnPart(*o, "Stripe", looks.mesh("box"), trim, pose.hips + back * (kBack * 0.62f), {0.385f, 0.07f, 0.245f}, {pose.lean, 0, 0});
    const Vector3 head = shoulders + back * 0.2f + Vector3(0, 0.04f, 0);
    drawnPart(*o, "Helmet", looks.mesh("sphere"), helmet, head, {0.29f, 0.29f, 0.31f});
    drawnPart(*o, "Visor", looks.mesh("box"), visor, head + Vector3(0, 0.0f, 0.125f), {0.2f, 0.08f, 0.07f}, {pose.lean * 0.5f, 0, 0});
    for (float side : {1.0f, -1.0f}) {
        // RagdollBuilder looks parts up by these names with the L or R ending; a renamed part
        // would be left out of the ragdoll.
        const char* s = side > 0 ? "R" : "L";
        const Vector3 shoulder = shoulders + Vector3(side * kShoulders, -0.04f, 0);
        const Vector3 hand{side * pose.hand.x, pose.hand.y, pose.hand.z};
        const float reach = std::max((hand - shoulder).magnitude(), 0.2f);
        // Arm bones are sized from the reach, unlike the legs, so the elbow stays bent at any
        // grip: a reach of 0.5 m gives two bones of 0.28 m. It bends down, outwards and a little
        // back.
        const Vector3 elbow = joint(shoulder, hand, reach * 0.52f + 0.02f, reach * 0.52f + 0.02f, {side * 0.6f, -1, -0.3f});
        tubePart(*o, std::string("UpperArm") + s, looks, suit, shoulder, elbow, kLimb);
        tubePart(*o, std::string("Forearm") + s, looks, suit, elbow, hand, kLimb * 0.9f);
        drawnPart(*o, std::string("Elbow") + s, looks.mesh("sphere"), suit, elbow, Vector3::one() * (2 * kLimb));
        drawnPart(*o, std::string("Glove") + s, looks.mesh("sphere"), trim, hand, Vector3::one() * 0.11f);
        const Vector3 hip = pose.hips + Vector3(side * kHips, 0, 0);
        // The leg ends at the ankle, 6 cm above the peg, which leaves room for the boot.
        const Vector3 foot{side * pose.foot.x, pose.foot.y + 0.06f, pose.foot.z};
        const Vector3 knee = joint(hip, foot, kThigh, kShin, {side * 0.15f, 0.4f, 1});
        tubePart(*o, std::string("Thigh") + s, looks, suit, hip, knee, kLimb * 1.35f);
        tubePart(*o, std::string("Shin") + s, looks, suit, knee, foot, kLimb * 1.1f);
        drawnPart(*o, std::string("Knee") + s, looks.mesh("sphere"), trim, knee, Vector3::one() * (2.7f * kLimb));
        drawnPart(*o, std::string("Boot") + s, looks.mesh("box"), trim, foot + Vector3(0, -0.02f, 0.05f), {0.11f, 0.13f, 0.26f});
    }
    return o;
}
} // namespace

GameObject* RiderBuilder::riding(GameObject& bike, const BikeData& data, BikeMeshes& looks) {
    const RiderSkin& r = data.rider;
    // The lift is half the height of the hips box, which sets its underside about on the seat.
    return build(bike, "charactor", {r.seat + Vector3(0, 0.08f, 0), r.lean, r.grip, r.peg}, r, looks);
}

GameObject* RiderBuilder::celebrating(GameObject& bike, const BikeData& data, BikeMeshes& looks) {
    const RiderSkin& r = data.rider;
    // Up off the seat, the back straight, both fists in the air.
    const Vector3 hips = r.seat + Vector3(0, 0.2f, -0.05f);
    // Measured from the raised hips: with the seat at y 0.8 the hips are at 1.0 and the fists at
    // 2.05.
    const Vector3 fists = hips + Vector3(0, kBack + 0.55f, 0.05f);
    return build(bike, "charactorWin", {hips, -4, {0.42f, fists.y, fists.z}, r.peg}, r, looks);
}

} // namespace content
