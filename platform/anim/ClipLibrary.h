#pragma once
// Ready-made clips the game's panels, effects and riders use. Each is built
// once and shared. Alpha clips write "color.a" through AnimatedProperties, so
// they need a widget or material component on the animated object.
#include "platform/anim/AnimationClip.h"

#include <string_view>

namespace engine {

enum class RiderPose { Neutral, LeanForward, LeanBack, LeanLeft, LeanRight };

class ClipLibrary {
public:
    /// Scale 0 -> 1.1 -> 1 over 0.3 s: a panel or button group appearing.
    static ClipPtr panelPopIn();
    /// One star: scale 0 -> 1.3 -> 1 with a small twist, 0.35 s.
    static ClipPtr starReveal();
    /// A gift box falling from 3 m above its place, bouncing once and settling with a squash, 0.9 s.
    static ClipPtr giftBoxDrop();
    /// "color.a" 0 -> 1 and 1 -> 0 over `seconds` (0.3 s unless given); one shared clip per length.
    static ClipPtr fadeIn(float seconds = 0.3f);
    static ClipPtr fadeOut(float seconds = 0.3f);
    /// A badge (flip, checkpoint): pops in, holds, and shrinks away, 1 s; it never moves the badge.
    static ClipPtr badgePop();
    /// A rider pose on the limbs of RiderRig, held (one key at 0 per limb angle).
    static ClipPtr riderPose(RiderPose pose);
    /// A looping victory motion on RiderRig limbs; variant 1..3 (others give 1).
    static ClipPtr riderCheer(int variant);
};

} // namespace engine
