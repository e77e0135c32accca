#pragma once
// The limb layout every rider model shares, as object paths below the rider's
// root. Pose clips, the riding poses and the crash ragdoll all address limbs by
// these paths, so a ragdoll template built with the same names lines up.
#include <array>
#include <string_view>

namespace engine {

struct RiderRig {
    static constexpr std::string_view hips = "Hips";
    static constexpr std::string_view spine = "Hips/Spine";
    static constexpr std::string_view head = "Hips/Spine/Head";
    static constexpr std::string_view upperArmL = "Hips/Spine/UpperArmL";
    static constexpr std::string_view forearmL = "Hips/Spine/UpperArmL/ForearmL";
    static constexpr std::string_view handL = "Hips/Spine/UpperArmL/ForearmL/HandL";
    static constexpr std::string_view upperArmR = "Hips/Spine/UpperArmR";
    static constexpr std::string_view forearmR = "Hips/Spine/UpperArmR/ForearmR";
    static constexpr std::string_view handR = "Hips/Spine/UpperArmR/ForearmR/HandR";
    static constexpr std::string_view thighL = "Hips/ThighL";
    static constexpr std::string_view shinL = "Hips/ThighL/ShinL";
    static constexpr std::string_view thighR = "Hips/ThighR";
    static constexpr std::string_view shinR = "Hips/ThighR/ShinR";

    /// Every limb, parents before children.
    static constexpr std::array<std::string_view, 13> limbs = {hips,      spine,    head,  upperArmL, forearmL,
                                                                handL,     upperArmR, forearmR, handR, thighL,
                                                                shinL,     thighR,   shinR};
};

} // namespace engine
