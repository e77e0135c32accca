/*
 * Turns JSON into clips and animator controllers, all or nothing. Small helpers fetch and check
 * one value each and carry the place they are reading, so an error names the exact spot in the
 * data. Any problem is thrown as an exception, and the public readers catch it, log it with the
 * source name and return null, so a half-built object never gets out. A controller is read in a
 * fixed order, clips and parameters, then states, then transitions, because later parts refer to
 * earlier ones by name.
 */
#include "platform/anim/AnimationReader.h"

#include "platform/anim/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Thrown inside the reader only, caught at its entry points: a place and a reason.
struct Bad : std::runtime_error {
    // The message reads as place then reason, for example: clip.curves[2].keys[0]: expected a
    // number.
    Bad(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// Returns a reference into the caller's JSON, so it is valid only as long as that document is.
const json& field(const json& object, const char* name, const std::string& where) {
    if (!object.is_object()) throw Bad(where, "expected an object");
    auto it = object.find(name);
    if (it == object.end()) throw Bad(where, std::string("missing \"") + name + "\"");
    return *it;
}

std::string text(const json& object, const char* name, const std::string& where) {
    const json& v = field(object, name, where);
    if (!v.is_string() || v.get<std::string>().empty()) throw Bad(where + "." + name, "expected a non-empty text");
    return v.get<std::string>();
}

float number(const json& v, const std::string& where) {
    if (!v.is_number()) throw Bad(where, "expected a number");
    // A number that fits a double but not a float, such as 1e300, becomes infinite here and is
    // refused by the next check.
    const float f = v.get<float>();
    if (!std::isfinite(f)) throw Bad(where, "expected a finite number");
    return f;
}

float optionalNumber(const json& object, const char* name, float fallback, const std::string& where) {
    // The fallback covers only a missing key. A key that is present with null or a text still goes
    // through number() and throws. On a value that is not an object, find() reports nothing found,
    // so callers check for an object first through text() or field().
    auto it = object.find(name);
    return it == object.end() ? fallback : number(*it, where + "." + name);
}

bool optionalBool(const json& object, const char* name, bool fallback, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw Bad(where + "." + name, "expected true or false");
    return it->get<bool>();
}

const json& array(const json& object, const char* name, const std::string& where, bool required = false) {
    // Static because a reference to it is returned; a local list would be gone by the time the
    // caller loops over it.
    static const json empty = json::array();
    auto it = object.find(name);
    if (it == object.end()) {
        if (required) throw Bad(where, std::string("missing \"") + name + "\"");
        return empty;
    }
    if (!it->is_array()) throw Bad(where + "." + name, "expected a list");
    return *it;
}

// Works in two passes: the first checks and collects the keys, the second sets tangents, which
// need the neighbour on both sides.
AnimationCurve curveOf(const json& c, const std::string& where) {
    const json& keys = array(c, "keys", where, true);
    if (keys.empty()) throw Bad(where + ".keys", "a curve needs at least one key");
    std::string mode = "linear";
    if (c.contains("interpolation")) mode = text(c, "interpolation", where);
    if (mode != "linear" && mode != "smooth" && mode != "step") {
        throw Bad(where + ".interpolation", "\"" + mode + "\" is not linear, smooth or step");
    }
    std::vector<Keyframe> frames;
    // Below every permitted time, so a first key at 0 passes the increasing test.
    float lastTime = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) throw Bad(at, "expected [time, value] or [time, value, in, out]");
        Keyframe f(number(k[0], at + "[0]"), number(k[1], at + "[1]"));
        // Strictly increasing times also guarantee that the slope divisions in the second pass
        // never divide by zero.
        if (f.time < 0 || f.time <= lastTime) throw Bad(at, "key times must be >= 0 and increasing");
        lastTime = f.time;
        if (k.size() == 4) {
            f.inTangent = number(k[2], at + "[2]");
            f.outTangent = number(k[3], at + "[3]");
        }
        frames.push_back(f);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        // Step mode overrides tangents written in the data as well.
        if (mode == "step") frames[i].inTangent = frames[i].outTangent = Mathf::Infinity;
        // Smooth keys keep whatever tangents they were read with, and a four-number key in a
        // linear curve keeps its own.
        if (mode != "linear" || keys[i].size() == 4) continue;
        // For [0,0], [2,4], [4,4] the middle key gets in = 4/2 = 2 and out = 0/2 = 0. The first
        // key's in and the last key's out have no neighbour and are left as constructed.
        if (i > 0) frames[i].inTangent = (frames[i].value - frames[i - 1].value) / (frames[i].time - frames[i - 1].time);
        if (i + 1 < frames.size()) {
            frames[i].outTangent = (frames[i + 1].value - frames[i].value) / (frames[i + 1].time - frames[i].time);
        }
    }
    return AnimationCurve(frames);
}

std::shared_ptr<AnimationClip> clipOf(const json& data, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>(text(data, "name", where));
    const json& curves = array(data, "curves", where);
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::string at = where + ".curves[" + std::to_string(i) + "]";
        std::string path;
        // Without a path the curve drives the animated root itself, since path stays empty.
        if (curves[i].contains("path")) {
            if (!curves[i]["path"].is_string()) throw Bad(at + ".path", "expected a text");
            path = curves[i]["path"].get<std::string>();
        }
        const std::string property = text(curves[i], "property", at);
        bool valid = false;
        // Called only for its verdict. addCurve makes the same check but merely logs and drops the
        // curve, which would let an incomplete clip load.
        AnimationClip::classify(property, valid);
        if (!valid) throw Bad(at + ".property", "unknown property \"" + property + "\"");
        // The result can be ignored: the property was classified above and curveOf ensures at
        // least one key, finite values and no negative times, which is everything addCurve
        // refuses.
        clip->addCurve(path, property, curveOf(curves[i], at));
    }
    const json& events = array(data, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        const float time = number(field(events[i], "time", at), at + ".time");
        if (time < 0) throw Bad(at + ".time", "must be >= 0");
        clip->addEvent(time, text(events[i], "method", at));
    }
    if (data.contains("length")) {
        const float length = number(data["length"], where + ".length");
        // setLength would only warn and keep the old length, so a bad value is turned into an
        // error before it gets there.
        if (length <= 0) throw Bad(where + ".length", "must be above 0");
        clip->setLength(length);
    }
    return clip;
}

ParameterType typeOf(const std::string& name, const std::string& where) {
    static const std::map<std::string, ParameterType> types = {{"bool", ParameterType::Bool},
                                                              {"int", ParameterType::Int},
                                                              {"float", ParameterType::Float},
                                                              {"trigger", ParameterType::Trigger}};
    // The match is exact and case-sensitive: "Bool" is refused.
    auto it = types.find(name);
    if (it == types.end()) throw Bad(where, "\"" + name + "\" is not bool, int, float or trigger");
    return it->second;
}

ConditionMode modeOf(const std::string& name, const std::string& where) {
    static const std::map<std::string, ConditionMode> modes = {
        {"true", ConditionMode::IsTrue},       {"false", ConditionMode::IsFalse}, {"trigger", ConditionMode::Trigger},
        {"greater", ConditionMode::Greater},   {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual}};
    auto it = modes.find(name);
    if (it == modes.end()) throw Bad(where, "\"" + name + "\" is not a condition mode");
    return it->second;
}

// Finds a built-in clip by name, or null for an unknown one, which the caller reports with its
// place. The table holds functions rather than clips, so a clip is requested only when a state
// names it.
ClipPtr libraryClip(const std::string& name) {
    static const std::map<std::string, ClipPtr (*)()> named = {
        {"PanelPopIn", &ClipLibrary::panelPopIn}, {"StarReveal", &ClipLibrary::starReveal},
        {"GiftBoxDrop", &ClipLibrary::giftBoxDrop}, {"BadgePop", &ClipLibrary::badgePop},
        {"FadeIn", [] { return ClipLibrary::fadeIn(); }}, {"FadeOut", [] { return ClipLibrary::fadeOut(); }}};
    auto it = named.find(name);
    return it == named.end() ? nullptr : it->second();
}

// Adds each state with its clip, playback settings and exit methods. Needs the clips of the same
// document to be read already.
void readStates(AnimatorController& c, const json& data, const std::map<std::string, ClipPtr>& clips,
                const std::string& where) {
    const json& states = array(data, "states", where, true);
    if (states.empty()) throw Bad(where + ".states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = where + ".states[" + std::to_string(i) + "]";
        const std::string name = text(states[i], "name", at);
        // Transitions and the default refer to states by name, so a name must mean one state only.
        if (c.findState(name) >= 0) throw Bad(at, "state \"" + name + "\" appears twice");
        ClipPtr clip;
        if (states[i].contains("clip")) {
            const std::string clipName = text(states[i], "clip", at);
            auto it = clips.find(clipName);
            // A clip defined in the document wins over a library clip of the same name. A state
            // with no "clip" at all is accepted and gets a null one.
            clip = it != clips.end() ? it->second : libraryClip(clipName);
            if (!clip) throw Bad(at + ".clip", "no clip \"" + clipName + "\" in the file or the clip library");
        }
        const float speed = optionalNumber(states[i], "speed", 1, at);
        if (speed < 0) throw Bad(at + ".speed", "must be >= 0");
        c.addState(name, clip, {speed, optionalBool(states[i], "loop", false, at)});
        for (const json& m : array(states[i], "exitMethods", at)) {
            if (!m.is_string() || m.get<std::string>().empty()) throw Bad(at + ".exitMethods", "expected method names");
            c.addExitMethod(name, m.get<std::string>());
        }
    }
}

// Must run after parameters and states are in the controller, because every name a transition uses
// is looked up there first.
void readTransitions(AnimatorController& c, const json& data, const std::string& where) {
    const json& transitions = array(data, "transitions", where);
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = where + ".transitions[" + std::to_string(i) + "]";
        const json& t = transitions[i];
        const std::string from = text(t, "from", at), to = text(t, "to", at);
        // "any" is a reserved source, tested before state names, and leads to
        // addAnyStateTransition below. It has no such meaning as a target, which must be an
        // existing state.
        if (from != "any" && c.findState(from) < 0) throw Bad(at + ".from", "no state \"" + from + "\"");
        if (c.findState(to) < 0) throw Bad(at + ".to", "no state \"" + to + "\"");
        std::vector<AnimatorCondition> conditions;
        const json& list = array(t, "conditions", at);
        for (size_t k = 0; k < list.size(); ++k) {
            const std::string cat = at + ".conditions[" + std::to_string(k) + "]";
            const std::string parameter = text(list[k], "parameter", cat);
            if (c.findParameter(parameter) < 0) throw Bad(cat + ".parameter", "no parameter \"" + parameter + "\"");
            // The threshold may be left out for every mode and is then 0, so "greater" without one
            // tests against 0.
            conditions.push_back({parameter, modeOf(text(list[k], "mode", cat), cat + ".mode"),
                                  optionalNumber(list[k], "threshold", 0, cat)});
        }
        // An exit time of -1 stands for none; the check below treats every negative value that
        // way.
        const TransitionTiming timing{optionalNumber(t, "exitTime", -1, at), optionalNumber(t, "duration", 0, at),
                                      optionalBool(t, "canTransitionToSelf", false, at)};
        if (timing.duration < 0) throw Bad(at + ".duration", "must be >= 0");
        if (conditions.empty() && timing.exitTime < 0) {
            throw Bad(at, "has neither conditions nor an exit time, so it would fire every frame");
        }
        const bool added = from == "any" ? c.addAnyStateTransition(to, conditions, timing)
                                         : c.addTransition(from, to, conditions, timing);
        if (!added) throw Bad(at, "refused (see the line above)");
    }
}

} // namespace

// Catches std::exception rather than just Bad, so errors raised by the JSON library itself also
// end in a log line and null.
ClipPtr AnimationReader::readClip(const json& data, const std::string& source) {
    try {
        return clipOf(data, "clip");
    } catch (const std::exception& e) {
        Log::error(source, ": ", e.what(), "; clip not loaded");
        return nullptr;
    }
}

ControllerPtr AnimationReader::readController(const json& data, const std::string& source) {
    try {
        auto c = std::make_shared<AnimatorController>(text(data, "name", "controller"));
        std::map<std::string, ClipPtr> clips;
        const json& list = array(data, "clips", "controller");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "controller.clips[" + std::to_string(i) + "]";
            auto clip = clipOf(list[i], at);
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated clip name is noticed.
            if (!clips.emplace(clip->name(), clip).second) throw Bad(at, "clip \"" + clip->name() + "\" appears twice");
        }
        const json& parameters = array(data, "parameters", "controller");
        for (size_t i = 0; i < parameters.size(); ++i) {
            const std::string at = "controller.parameters[" + std::to_string(i) + "]";
            const std::string name = text(parameters[i], "name", at);
            if (c->findParameter(name) >= 0) throw Bad(at, "parameter \"" + name + "\" appears twice");
            c->addParameter(name, typeOf(text(parameters[i], "type", at), at + ".type"),
                            optionalNumber(parameters[i], "default", 0, at));
        }
        readStates(*c, data, clips, "controller");
        // Waits until the states exist, as the name is resolved against them. Without this key the
        // controller's own choice of default stands.
        if (data.contains("default")) {
            const std::string name = text(data, "default", "controller");
            if (!c->setDefaultState(name)) throw Bad("controller.default", "no state \"" + name + "\"");
        }
        readTransitions(*c, data, "controller");
        return c;
    } catch (const std::exception& e) {
        Log::error(source, ": ", e.what(), "; controller not loaded");
        return nullptr;
    }
}

// Parses first, then hands over to readController, which does its own catching. Valid JSON that is
// not an object, such as a bare list, passes here and is refused there.
ControllerPtr AnimationReader::readControllerText(const std::string& text, const std::string& source) {
    json data;
    try {
        data = json::parse(text);
    } catch (const json::parse_error& e) {
        // This handler has to come before the one for json::exception, its base class, which would
        // otherwise take parse errors too and lose the byte position.
        Log::error(source, ": not valid JSON near byte ", e.byte, "; controller not loaded");
        return nullptr;
    } catch (const json::exception&) { // a number no double holds (1e400)
        Log::error(source, ": not valid JSON (a number beyond the range of a double); controller not loaded");
        return nullptr;
    }
    return readController(data, source);
}

} // namespace engine
