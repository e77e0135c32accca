/*
 * Runs a reveal from a single clock: onEnable() resets it and hides the stars, then each update()
 * adds the frame's time, switches on the stars whose moment has come and poses every shown star at
 * its own offset into the clip. Bindings and slots are kept by position in the star list, so that
 * list must keep its order and not grow while a reveal runs.
 */
#include "platform/kit/StarReveal.h"

#include "platform/anim/ClipLibrary.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

StarReveal::StarReveal() : clip_(ClipLibrary::starReveal()) {}

const FieldTable& StarReveal::fields() const {
    // The count is copied as it stands: the stars it was checked against may not be copied yet.
    static const auto table = FieldTable::of<StarReveal>(
        {
            field("starCount", &StarReveal::count_),
            field("stars", &StarReveal::stars_),
            field<StarReveal, float>(
                "interval", [](const StarReveal& s) { return s.interval_; }, [](StarReveal& s, float v) { s.setInterval(v); }),
            copyOnly("clip", &StarReveal::clip_),
            field("unscaledTime", &StarReveal::unscaled_),
            copyOnly("doneListener", &StarReveal::done_),
        },
        &Component::fields());
    return table;
}

void StarReveal::setStarCount(int count) {
    // stars() may fall back on the object's children, so without an object the limit is 3 instead.
    // With three stars, asking for 5 stores 3 and asking for -1 stores 0.
    const int most = static_cast<int>(gameObject() ? stars().size() : 3);
    if (count < 0 || count > most) {
        Log::warn("StarReveal on '", gameObject() ? gameObject()->path() : std::string("?"), "': ", count,
                  " stars asked, showing ", count < 0 ? 0 : most);
    }
    count_ = count < 0 ? 0 : (count > most ? most : count);
}

void StarReveal::setStars(const std::vector<GameObject*>& stars) {
    stars_.assign(stars.begin(), stars.end());
}

// An entry can be nullptr and still keeps its place, so positions stay in step with bindings_ and
// slots_; callers check each one.
std::vector<GameObject*> StarReveal::stars() const {
    std::vector<GameObject*> out;
    if (!stars_.empty()) {
        for (const Ref<GameObject>& s : stars_) out.push_back(s.get());
        return out;
    }
    for (size_t i = 0; i < gameObject()->childCount(); ++i) out.push_back(gameObject()->child(i));
    return out;
}

void StarReveal::onEnable() {
    elapsed_ = 0;
    shown_ = 0;
    finished_ = false;
    const std::vector<GameObject*> all = stars();
    bindings_.assign(all.size(), AnimationBindings());
    slots_.assign(all.size(), {});
    for (GameObject* star : all) {
        if (star) star->setActive(false);
    }
}

void StarReveal::pose(size_t star, float seconds) {
    GameObject* object = stars()[star];
    if (!object || !clip_) return;
    // Empty slots mean this star has not been bound since the last enable.
    if (slots_[star].empty()) slots_[star] = bindings_[star].bindClip(*object, *clip_);
    AnimationBindings& b = bindings_[star];
    values_.assign(b.slotCount(), 0.0f);
    weights_.assign(b.slotCount(), 0.0f);
    // Shown stars are posed until the whole reveal ends, so an early one holds the clip's end
    // here.
    const float t = seconds < clip_->length() ? seconds : clip_->length();
    for (size_t i = 0; i < clip_->curves().size(); ++i) {
        const int slot = slots_[star][i];
        if (slot < 0) continue;
        values_[static_cast<size_t>(slot)] = clip_->curves()[i].curve.evaluate(t);
        weights_[static_cast<size_t>(slot)] = 1.0f;
    }
    b.write(values_, weights_);
}

void StarReveal::update() {
    if (finished_) return;
    elapsed_ += unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    const std::vector<GameObject*> all = stars();
    const int count = count_ < static_cast<int>(all.size()) ? count_ : static_cast<int>(all.size());
    // The first star shows on the first frame, each next one `interval` later.
    while (shown_ < count && elapsed_ >= static_cast<float>(shown_) * interval_) {
        // One long frame can bring in several stars: at 0.4 s apart, 0.9 s has passed 0, 0.4 and
        // 0.8, so three are on.
        if (all[static_cast<size_t>(shown_)]) all[static_cast<size_t>(shown_)]->setActive(true);
        ++shown_;
    }
    for (int i = 0; i < shown_; ++i) pose(static_cast<size_t>(i), elapsed_ - static_cast<float>(i) * interval_);
    const float popLength = clip_ ? clip_->length() : 0.0f;
    // Three stars 0.4 s apart with a 0.5 s clip end at 1.3 s; a count of 0 ends on the first
    // update.
    const float end = count > 0 ? static_cast<float>(count - 1) * interval_ + popLength : 0.0f;
    if (shown_ == count && elapsed_ >= end) {
        // Set before the call, so a listener that enables the object anew is not left with a
        // finished reveal.
        finished_ = true;
        if (done_) done_(*this);
    }
}

} // namespace engine
