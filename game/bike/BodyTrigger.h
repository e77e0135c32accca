#pragma once
// The rider's contact rules. For now only the flag the bike reads: the rider
// has reached the finish.
class BodyTrigger {
public:
    BodyTrigger() = delete;
    static inline bool finish = false;
};
