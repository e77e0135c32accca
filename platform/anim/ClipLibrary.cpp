/*
 * Builds the stock animation clips in code: scale pops, a gift box drop, alpha fades, rider poses
 * and victory motions. Each public function creates its clip on the first request and keeps it in
 * a function-local static, or in a static map where the clip depends on an argument, so later
 * requests return the same pointer. Rider clips address limbs by their RiderRig paths and
 * therefore need an object tree with those names.
 */
#include "platform/anim/ClipLibrary.h"

#include "platform/anim/RiderRig.h"

#include <map>
#include <string>

namespace engine {

namespace {

using Points = std::initializer_list<std::pair<float, float>>;

// Gives all three axes the same keys, so the object keeps its proportions while it grows and
// shrinks. Each point is a pair of seconds and scale.
void scaleCurve(AnimationClip& clip, Points points) {
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"}) clip.addLinear("", axis, points);
}

ClipPtr fade(const char* name, float from, float to, float seconds) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->addLinear("", "color.a", {{0.0f, from}, {seconds, to}});
    return clip;
}

// Local Euler angles, degrees, of each limb in one pose. Left-handed axes: a
// positive x turn tips the limb's forward down, a positive z turn rolls it left.
struct LimbAngles {
    std::string_view limb;
    float x, y, z;
};

// Starts from the full crouch and lets each pose overwrite only the limbs that differ, so the
// result lists all 13 limbs whatever the pose. A pose clip thus keys every limb, and no angle of
// an earlier pose is left behind when another follows it.
std::vector<LimbAngles> poseAngles(RiderPose pose) {
    // The seated riding crouch: hands forward on the bar, knees up at the tank.
    std::vector<LimbAngles> angles = {
        {RiderRig::hips, 0, 0, 0},       {RiderRig::spine, 20, 0, 0},     {RiderRig::head, -15, 0, 0},
        {RiderRig::upperArmL, 60, 0, 10}, {RiderRig::forearmL, -30, 0, 0}, {RiderRig::handL, 0, 0, 0},
        {RiderRig::upperArmR, 60, 0, -10}, {RiderRig::forearmR, -30, 0, 0}, {RiderRig::handR, 0, 0, 0},
        {RiderRig::thighL, -70, 0, 5},   {RiderRig::shinL, 90, 0, 0},     {RiderRig::thighR, -70, 0, -5},
        {RiderRig::shinR, 90, 0, 0}};
    // Replaces all three angles of the limb, so a pose that changes one axis must repeat the
    // others: LeanLeft passes x = 20 for the spine again just to add z = 15. A path that is not in
    // the list changes nothing.
    auto set = [&](std::string_view limb, float x, float y, float z) {
        for (LimbAngles& a : angles) {
            if (a.limb == limb) a = {limb, x, y, z};
        }
    };
    switch (pose) {
    case RiderPose::Neutral: break;
    case RiderPose::LeanForward: // chest down over the tank, elbows bent
        set(RiderRig::spine, 45, 0, 0);
        set(RiderRig::head, -35, 0, 0);
        set(RiderRig::upperArmL, 35, 0, 15);
        set(RiderRig::upperArmR, 35, 0, -15);
        set(RiderRig::forearmL, -65, 0, 0);
        set(RiderRig::forearmR, -65, 0, 0);
        break;
    case RiderPose::LeanBack: // weight over the rear wheel, arms straight
        set(RiderRig::hips, -10, 0, 0);
        set(RiderRig::spine, -5, 0, 0);
        set(RiderRig::head, 5, 0, 0);
        set(RiderRig::upperArmL, 80, 0, 5);
        set(RiderRig::upperArmR, 80, 0, -5);
        set(RiderRig::forearmL, -5, 0, 0);
        set(RiderRig::forearmR, -5, 0, 0);
        break;
    // Angles are local and add up down the chain: hips 10 and spine 15 roll the chest about 25
    // degrees left, and the head's -8 brings it back to about 17.
    case RiderPose::LeanLeft:
        set(RiderRig::hips, 0, 0, 10);
        set(RiderRig::spine, 20, 0, 15);
        set(RiderRig::head, -15, 0, -8);
        break;
    case RiderPose::LeanRight:
        set(RiderRig::hips, 0, 0, -10);
        set(RiderRig::spine, 20, 0, -15);
        set(RiderRig::head, -15, 0, 8);
        break;
    }
    return angles;
}

const char* poseName(RiderPose pose) {
    switch (pose) {
    case RiderPose::Neutral: return "RiderNeutral";
    case RiderPose::LeanForward: return "RiderLeanForward";
    case RiderPose::LeanBack: return "RiderLeanBack";
    case RiderPose::LeanLeft: return "RiderLeanLeft";
    case RiderPose::LeanRight: return "RiderLeanRight";
    }
    return "RiderPose";
}

ClipPtr buildPose(RiderPose pose) {
    auto clip = std::make_shared<AnimationClip>(poseName(pose));
    for (const LimbAngles& a : poseAngles(pose)) {
        const std::string path(a.limb);
        clip->addCurve(path, "localEulerAngles.x", AnimationCurve{{0.0f, a.x}});
        clip->addCurve(path, "localEulerAngles.y", AnimationCurve{{0.0f, a.y}});
        clip->addCurve(path, "localEulerAngles.z", AnimationCurve{{0.0f, a.z}});
    }
    // The only key of each curve sits at 0 and says nothing about duration, so the length is set
    // by hand.
    clip->setLength(1.0f);
    return clip;
}

// Keys only the arms, plus the hips in variant 3; the other limbs are not part of the clip. Every
// curve ends on the value it starts with, so the loop has no jump, and a new variant should keep
// to that.
ClipPtr buildCheer(int variant) {
    auto clip = std::make_shared<AnimationClip>("RiderCheer" + std::to_string(variant));
    const std::string armL(RiderRig::upperArmL), armR(RiderRig::upperArmR), hips(RiderRig::hips);
    switch (variant) {
    case 2: // right fist pumping, left hand on the bar
        clip->addLinear(armR, "localEulerAngles.x", {{0, -150}, {0.25f, -110}, {0.5f, -150}, {0.75f, -110}, {1, -150}});
        // A flat curve at 60, the arm's x angle in the riding crouch, keeps this arm in place
        // while the other one pumps.
        clip->addLinear(armL, "localEulerAngles.x", {{0, 60}, {1, 60}});
        break;
    case 3: // standing on the pegs, bouncing
        clip->addLinear(hips, "localPosition.y", {{0, 0}, {0.25f, 0.12f}, {0.5f, 0}, {0.75f, 0.12f}, {1, 0}});
        clip->addLinear(armL, "localEulerAngles.z", {{0, 20}, {0.5f, 40}, {1, 20}});
        clip->addLinear(armR, "localEulerAngles.z", {{0, -20}, {0.5f, -40}, {1, -20}});
        break;
    default: // both arms up, waving side to side
        clip->addLinear(armL, "localEulerAngles.x", {{0, -160}, {1, -160}});
        clip->addLinear(armR, "localEulerAngles.x", {{0, -160}, {1, -160}});
        // Both arms turn the same way, 15 to 35 and -35 to -15, so they sway together. Variant 3
        // mirrors the signs instead, which spreads them apart.
        clip->addLinear(armL, "localEulerAngles.z", {{0, 15}, {0.5f, 35}, {1, 15}});
        clip->addLinear(armR, "localEulerAngles.z", {{0, -35}, {0.5f, -15}, {1, -35}});
        break;
    }
    clip->setLength(1.0f);
    return clip;
}

} // namespace

ClipPtr ClipLibrary::panelPopIn() {
    static const ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("PanelPopIn");
        scaleCurve(*c, {{0.0f, 0.0f}, {0.2f, 1.1f}, {0.3f, 1.0f}});
        return c;
    }();
    return clip;
}

ClipPtr ClipLibrary::starReveal() {
    static const ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("StarReveal");
        scaleCurve(*c, {{0.0f, 0.0f}, {0.2f, 1.3f}, {0.35f, 1.0f}});
        // The twist shares its key times with the scale, so both overshoot at 0.2 s and settle at
        // 0.35 s. Retime them together.
        c->addLinear("", "localEulerAngles.z", {{0.0f, -30.0f}, {0.2f, 10.0f}, {0.35f, 0.0f}});
        return c;
    }();
    return clip;
}

// The slope of -10.9 at 0.55 s is 2 * 3 / 0.55, the final speed of an evenly accelerated drop of 3
// from rest; change the height or the fall time and it must be worked out again.
ClipPtr ClipLibrary::giftBoxDrop() {
    static const ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("GiftBoxDrop");
        // Free fall from 3 m takes about 0.55 s; one small bounce, then a squash on landing.
        c->addCurve("", "localPosition.y",
                    AnimationCurve{{0.0f, 3.0f, 0.0f, 0.0f}, {0.55f, 0.0f, -10.9f, 3.0f}, {0.7f, 0.25f, 0.0f, 0.0f},
                                   {0.85f, 0.0f, -3.0f, 0.0f}});
        // The squash starts at the 0.55 s impact. At 0.62 s the height is 0.8 and the width and
        // depth 1.12, and 0.8 * 1.12 * 1.12 is about 1, so the box seems to keep its volume.
        c->addLinear("", "localScale.y", {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.62f, 0.8f}, {0.75f, 1.0f}, {0.85f, 0.9f},
                                          {0.9f, 1.0f}});
        c->addLinear("", "localScale.x", {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.62f, 1.12f}, {0.75f, 1.0f}, {0.9f, 1.0f}});
        c->addLinear("", "localScale.z", {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.62f, 1.12f}, {0.75f, 1.0f}, {0.9f, 1.0f}});
        return c;
    }();
    return clip;
}

ClipPtr ClipLibrary::fadeIn(float seconds) {
    static std::map<float, ClipPtr> clips;
    // The key is the exact float, so lengths that differ slightly get separate clips, and entries
    // stay for the life of the program. A new entry starts out null, which is what triggers the
    // build below.
    ClipPtr& clip = clips[seconds];
    if (!clip) clip = fade("FadeIn", 0.0f, 1.0f, seconds);
    return clip;
}

ClipPtr ClipLibrary::fadeOut(float seconds) {
    static std::map<float, ClipPtr> clips;
    ClipPtr& clip = clips[seconds];
    if (!clip) clip = fade("FadeOut", 1.0f, 0.0f, seconds);
    return clip;
}

ClipPtr ClipLibrary::badgePop() {
    static const ClipPtr clip = [] {
        auto c = std::make_shared<AnimationClip>("BadgePop");
        // Scale only: the badge stays exactly where the effect player put it.
        scaleCurve(*c, {{0.0f, 0.0f}, {0.15f, 1.25f}, {0.3f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}});
        return c;
    }();
    return clip;
}

ClipPtr ClipLibrary::riderPose(RiderPose pose) {
    static std::map<RiderPose, ClipPtr> clips;
    ClipPtr& clip = clips[pose];
    if (!clip) clip = buildPose(pose);
    return clip;
}

ClipPtr ClipLibrary::riderCheer(int variant) {
    // Done before the lookup so that 0 or 7 shares the entry of variant 1 instead of adding a clip
    // of its own.
    if (variant < 1 || variant > 3) variant = 1;
    static std::map<int, ClipPtr> clips;
    ClipPtr& clip = clips[variant];
    if (!clip) clip = buildCheer(variant);
    return clip;
}

} // namespace engine
