#pragma once
// Clips and controllers from data (JSON), for level and content files. A bad
// file is refused as a whole with one error naming the source, the place in it
// and what was wrong; nothing half-built is returned.
//
//   clip:       {"name": "Lift", "length": 2, "curves": [{"path": "Cab", "property": "localPosition.y",
//                "keys": [[0, 0], [2, 8]], "interpolation": "linear" | "smooth" | "step"}],
//                "events": [{"time": 1, "method": "ring"}]}
//   controller: {"name": "Heli", "clips": [<clip>...],
//                "parameters": [{"name": "go", "type": "bool" | "int" | "float" | "trigger", "default": 0}],
//                "states": [{"name": "Idle", "clip": "Lift", "speed": 1, "loop": false, "exitMethods": ["done"]}],
//                "default": "Idle",
//                "transitions": [{"from": "Idle" | "any", "to": "Fly", "exitTime": 0.9, "duration": 0.2,
//                                 "canTransitionToSelf": false,
//                                 "conditions": [{"parameter": "go", "mode": "true" | "false" | "trigger" |
//                                                 "greater" | "less" | "equals" | "notEqual", "threshold": 0}]}]}
// A state's clip names one of the file's own clips or a ClipLibrary clip ("PanelPopIn", "StarReveal",
// "GiftBoxDrop", "FadeIn", "FadeOut", "BadgePop").
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class AnimationReader {
public:
    /// A clip from its JSON; nullptr (logged) when anything in it is wrong. `source` names the file in messages.
    static ClipPtr readClip(const nlohmann::json& data, const std::string& source);
    /// A controller from its JSON; nullptr (logged) when anything in it is wrong.
    static ControllerPtr readController(const nlohmann::json& data, const std::string& source);
    /// Parses text, then reads a controller; a syntax error is logged with its position.
    static ControllerPtr readControllerText(const std::string& text, const std::string& source);
};

} // namespace engine
