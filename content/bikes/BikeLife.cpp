/*
 * Adds what a built bike needs to sound, leave skid marks and carry a moving rider. BikeLife::add
 * takes the finished bike with its data and its voice, which voiceOf can derive from the data, and
 * attaches the sound, skid and rider components. Drawn riders are first moved onto a tree of limb
 * pivots, so that poses and cheers can turn their parts about the joints. The skid mark and the
 * victory controller are made once and shared by all bikes.
 */
#include "content/bikes/BikeLife.h"

#include "content/bikes/BikeLibrary.h"
#include "content/bikes/RagdollBuilder.h"
#include "content/scenes/SceneList.h"
#include "game/bike/AnimWinCharactorScripts.h"
#include "game/bike/BikeAudio.h"
#include "game/bike/BikeController.h"
#include "game/bike/BikeSkid.h"
#include "game/bike/RagdollView.h"
#include "game/bike/RideSounds.h"
#include "game/bike/RiderPose.h"
#include "game/bike/SkidMarksDestr.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/RiderRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/kit/RiderAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kSkidWidth = 0.22f;   // metres: a tyre's print, widened to read from the side view
constexpr float kSkidLength = 0.3f;   // metres, a little more than one physics step's travel at speed
const engine::Color kSkidColour{0.03f, 0.03f, 0.035f, 0.8f};

// Puts the sound on a child object of its own, so it does not add a second AudioSource to the bike
// itself, whose one source is the engine loop. Nothing starts by itself: the owner of the returned
// pointer has to play it.
engine::AudioSource* sound(GameObject& parent, const char* name, const char* clip, bool loop = false) {
    GameObject* o = GameObject::create(name, &parent.transform());
    auto* s = o->addComponent<engine::AudioSource>();
    s->setClip(engine::SoundBank::clip(clip));
    s->setLoop(loop);
    s->setPlayOnAwake(false);
    return s;
}

void addSound(BikeController& bike, const BikeVoice& voice) {
    GameObject& root = *bike.gameObject();
    auto* loop = root.addComponent<engine::AudioSource>(); // the first source on the bike: the engine loop
    loop->setClip(engine::SoundBank::engineLoop(voice.timbre));
    loop->setLoop(true);
    loop->setPlayOnAwake(false);
    auto* synth = root.addComponent<engine::EngineSoundSynth>();
    // The limits and the timbre are set before the switch below, so the synthesiser is enabled
    // with its final values. On an inactive bike the switch is left out.
    synth->setMaxRpm(voice.maxRPM);
    synth->setIdleRpm(voice.idleRPM);
    synth->setTimbre(voice.timbre);
    if (root.activeInHierarchy()) { // a timbre takes hold when the synthesiser is enabled
        synth->setEnabled(false);
        synth->setEnabled(true);
    }
    auto* audio = root.addComponent<BikeAudio>();
    audio->engineStartSound = engine::SoundBank::clip("EngineStart");
    audio->soundEngineRealistic = synth;
    // This clip has to be longer than its 2 s loop, which readNitroClip has checked for bikes read
    // from a file.
    audio->nitroSound = sound(root, "NitroSound", voice.nitroClip.c_str());
    audio->idle = voice.idleRPM;
    audio->acceleration = voice.acceleration;

    auto* ride = root.addComponent<RideSounds>();
    ride->skidSound = sound(root, "SkidSound", "Skid", true);
    ride->landingSound = sound(root, "LandingSound", "Landing");
    ride->crashSound = sound(root, "CrashSound", "Crash");
}

// The limb pivots of the shared rider layout, found from the drawn parts, which are moved under them
// so the poses turn the parts about their joints.
struct PivotRule {
    std::string_view limb;
    std::vector<const char*> parts; // drawn parts carried by this limb
};
// Parents must stand before their children, because rig looks up a limb's parent pivot while
// walking this list and uses it without a test. Not every listed part has to exist: names such as
// ArmFar and UpperArmL are alternatives for different drawings, and rig skips those it does not
// find.
const PivotRule kPivots[] = {
    {engine::RiderRig::hips, {"Hips", "Legs"}},
    {engine::RiderRig::spine, {"Torso", "Stripe", "Arms"}},
    {engine::RiderRig::head, {"Helmet", "Visor"}},
    {engine::RiderRig::upperArmL, {"UpperArmL", "ArmFar"}},
    {engine::RiderRig::forearmL, {"ForearmL", "ElbowL"}},
    {engine::RiderRig::handL, {"GloveL"}},
    {engine::RiderRig::upperArmR, {"UpperArmR", "ArmNear"}},
    {engine::RiderRig::forearmR, {"ForearmR", "ElbowR"}},
    {engine::RiderRig::handR, {"GloveR"}},
    {engine::RiderRig::thighL, {"ThighL"}},
    {engine::RiderRig::shinL, {"ShinL", "KneeL", "BootL"}},
    {engine::RiderRig::thighR, {"ThighR"}},
    {engine::RiderRig::shinR, {"ShinR", "KneeR", "BootR"}},
};

Vector3 partAt(const GameObject& rider, const char* name, const Vector3& fallback) {
    // The position is relative to the part's parent, so it is rider-local only while the part
    // still hangs directly under the rider. That is why rig asks for the joints before it moves
    // anything.
    const GameObject* p = rider.findChild(name);
    return p ? p->transform().localPosition() : fallback;
}

// Where each joint sits, rider-local: from the parts when they are there, else a seated rider.
Vector3 jointOf(const GameObject& rider, std::string_view limb) {
    // Each guess builds on the one before. With no parts at all the hips are at (0, 0.3, -0.12)
    // and the head at (0, 1, 0), which puts the torso halfway, at (0, 0.65, -0.06).
    const Vector3 hips = partAt(rider, "Hips", partAt(rider, "Legs", {0, 0.3f, -0.12f}));
    const Vector3 head = partAt(rider, "Helmet", {0, 1.0f, 0});
    const Vector3 torso = partAt(rider, "Torso", (hips + head) * 0.5f);
    // Drops the sign of x before applying the side, so the same offset serves both: 0.2 becomes
    // -0.2 on the left and stays 0.2 on the right.
    auto mirrored = [](const Vector3& v, float side) { return Vector3{side * std::fabs(v.x), v.y, v.z}; };
    const std::string l(limb);
    // The last letter of the limb's name gives the side, and left is negative x. Hips, spine and
    // head return before the side is used.
    const float side = l.back() == 'L' ? -1.0f : 1.0f;
    const char* s = side < 0 ? "L" : "R";
    auto named = [&](const char* base) { return std::string(base) + s; };
    if (limb == engine::RiderRig::hips || limb == engine::RiderRig::spine) return hips;
    if (limb == engine::RiderRig::head) return head + Vector3(0, -0.12f, 0);
    if (l.find("UpperArm") != std::string::npos) {
        const Vector3 elbow = partAt(rider, named("Elbow").c_str(), torso);
        const Vector3 mid = partAt(rider, named("UpperArm").c_str(), torso);
        // The drawn upper arm is taken to be centred between shoulder and elbow, so the shoulder
        // is the elbow reflected through that centre: a centre at height 0.9 and an elbow at 0.8
        // give 1.0. Without an elbow there is nothing to reflect, and a place beside the torso is
        // used. The thigh below works the same way from the knee.
        return rider.findChild(named("Elbow")) ? mid * 2 - elbow : mirrored(torso + Vector3(0.2f, 0.2f, 0), side);
    }
    if (l.find("Forearm") != std::string::npos) return partAt(rider, named("Elbow").c_str(), mirrored(torso + Vector3(0.2f, 0, 0.2f), side));
    if (l.find("Hand") != std::string::npos) return partAt(rider, named("Glove").c_str(), mirrored(torso + Vector3(0.2f, 0, 0.45f), side));
    if (l.find("Thigh") != std::string::npos) {
        const Vector3 knee = partAt(rider, named("Knee").c_str(), hips);
        const Vector3 mid = partAt(rider, named("Thigh").c_str(), hips);
        return rider.findChild(named("Knee")) ? mid * 2 - knee : mirrored(hips + Vector3(0.1f, 0, 0), side);
    }
    return partAt(rider, named("Knee").c_str(), mirrored(hips + Vector3(0.1f, 0, 0.4f), side)); // shin
}

/// The neutral riding angles of each limb, as the pose clips hold them.
std::map<std::string, Vector3> neutralAngles() {
    std::map<std::string, Vector3> out;
    // Each curve holds one axis of one limb, so up to three of them fill the same entry. The key
    // is the limb's path, the same text by which rig looks the angles up.
    for (const engine::ClipCurve& c : engine::ClipLibrary::riderPose(engine::RiderPose::Neutral)->curves()) {
        Vector3& a = out[c.binding.path];
        const float v = c.curve.evaluate(0);
        if (c.binding.property == "localEulerAngles.x") a.x = v;
        if (c.binding.property == "localEulerAngles.y") a.y = v;
        if (c.binding.property == "localEulerAngles.z") a.z = v;
    }
    return out;
}

// Puts a drawn rider on the shared limb layout: pivots at its joints, turned to the neutral pose, and
// its parts moved under them where they are, so the rider looks the same until a pose moves it.
void rig(GameObject& rider) {
    const std::map<std::string, Vector3> neutral = neutralAngles();
    // The drawn parts as the builder left them, before any pivot (one may share a part's name) exists.
    std::map<std::string, GameObject*> parts;
    // emplace keeps the first of two children with the same name; a second one stays directly
    // under the rider and does not follow any limb.
    for (size_t i = 0; i < rider.childCount(); ++i) parts.emplace(rider.child(i)->name(), rider.child(i));
    std::vector<Vector3> joints;
    // All joints are taken in world space before the first pivot is made. Once parts are moved
    // under pivots their local positions change and a search by name from the rider may no longer
    // find them, so later joints would come out wrong.
    for (const PivotRule& rule : kPivots) joints.push_back(rider.transform().transformPoint(jointOf(rider, rule.limb)));
    for (size_t r = 0; r < std::size(kPivots); ++r) {
        const PivotRule& rule = kPivots[r];
        const std::string path(rule.limb);
        // A path "A/B" makes a pivot B under the pivot A, and a path without a slash goes directly
        // under the rider.
        const size_t slash = path.rfind('/');
        GameObject* parent = &rider;
        if (slash != std::string::npos) {
            parent = rider.findChild(path.substr(0, slash));
        }
        GameObject* pivot = GameObject::create(path.substr(slash == std::string::npos ? 0 : slash + 1), &parent->transform());
        pivot->setLayer(rider.layer());
        pivot->transform().setPosition(joints[r]);
        auto angles = neutral.find(path);
        // The pivot is placed and turned before it gets any parts; turning it afterwards would
        // swing them out of place. The angles are local, so they add to those of the parent pivot,
        // which is already turned. A limb without neutral angles gets zero.
        pivot->transform().setLocalEulerAngles(angles == neutral.end() ? Vector3::zero() : angles->second);
        for (const char* name : rule.parts) {
            auto part = parts.find(name);
            // The true keeps the part's place in the world, so it does not jump. Where a pivot
            // shares its part's name, moving the part away now also leaves that name directly
            // under the parent to the pivot alone, before a child limb searches for it.
            if (part != parts.end()) part->second->transform().setParent(&pivot->transform(), true);
        }
    }
}

std::shared_ptr<engine::AnimatorController> victoryController() {
    // Made on the first call and shared by every winner, each of which has its own Animator. The
    // cheers are numbered from 1, giving the states Win1, Win2 and so on. Seated has no clip and
    // is the default, so no cheer runs until one is chosen.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("RiderVictory");
        c->addState("Seated");
        for (int i = 1; i <= AnimWinCharactorScripts::kVictories; ++i) {
            c->addState("Win" + std::to_string(i), engine::ClipLibrary::riderCheer(i), {1, true});
        }
        c->setDefaultState("Seated");
        return c;
    }();
    return controller;
}

// Either figure may be absent and is then passed over. The riding one must be rigged before its
// ragdoll template is asked for, so that templateFor receives the rider with its limb pivots in
// place.
void addRider(BikeController& bike, const BikeData& data) {
    if (GameObject* riding = bike.charactor.get()) {
        rig(*riding);
        auto* animation = riding->addComponent<engine::RiderAnimation>();
        animation->setRagdollTemplate(RagdollBuilder::templateFor(*riding, data));
        // The speed comes from the bike's own body, so the Rigidbody has to be on the bike before
        // this call.
        animation->setVelocitySource(bike.gameObject()->getComponent<engine::Rigidbody>());
        auto* pose = bike.gameObject()->addComponent<RiderPose>();
        pose->rider = animation;
    }
    if (GameObject* winner = bike.charactorWin.get()) {
        rig(*winner);
        winner->addComponent<engine::Animator>(victoryController());
        winner->addComponent<AnimWinCharactorScripts>();
    }
}
} // namespace

BikeVoice BikeLife::voiceOf(const BikeData& data) {
    // A name that matches no timbre is not reported: the voice then keeps the default of
    // BikeVoice.
    BikeVoice voice;
    for (int i = 0; i < engine::kEngineTimbreCount; ++i) {
        const auto timbre = static_cast<engine::EngineTimbre>(i);
        if (data.sound.timbre == engine::EngineToneGenerator::name(timbre)) voice.timbre = timbre;
    }
    voice.idleRPM = data.sound.idleRPM;
    voice.maxRPM = data.sound.maxRPM;
    voice.acceleration = data.sound.acceleration;
    voice.nitroClip = data.sound.nitroClip;
    return voice;
}

GameObject* BikeLife::skidMarkTemplate() {
    static const std::string path = "Effects/SkidMark";
    // Later calls end here with the one registered template. An entry already stored under this
    // path is used as it is, so it takes the place of the mark made below.
    if (engine::Resources::exists(path)) return engine::Resources::load(path);
    auto decal = GameObject::createDetached("SkidMark");
    GameObject* quad = GameObject::create("Print", &decal->transform());
    quad->transform().setLocalEulerAngles({90, 0, 0}); // lies on the ground, long along the skid
    quad->addComponent<engine::MeshRenderer>(engine::Mesh::create("skid mark", engine::MeshBuilder::quad(kSkidWidth, kSkidLength)),
                                             engine::Material::transparent("skid mark", kSkidColour));
    decal->addComponent<SkidMarksDestr>();
    // Taken before the move, which leaves decal empty. The resource store owns the object from
    // then on, so callers must not delete it.
    GameObject* raw = decal.get();
    engine::Resources::add(path, std::move(decal));
    return raw;
}

void BikeLife::add(BikeController& bike, const BikeData& data, const BikeVoice& voice) {
    // Sounds go first so that the engine loop is the first AudioSource on the bike; a component
    // added earlier with a source of its own would take that place.
    addSound(bike, voice);
    bike.gameObject()->addComponent<BikeSkid>()->skidMarkDecal = skidMarkTemplate();
    addRider(bike, data);
}

} // namespace content
