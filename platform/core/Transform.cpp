/*
 * Stores each object's pose relative to its parent and derives the world matrix, rotation and
 * scale from it on demand. Local setters mark the subtree dirty, and world getters call refresh,
 * which brings the ancestors up to date first. World setters convert their value through the
 * parent and then use the local setters. The hierarchy itself is held by GameObject and Scene; the
 * functions here walk or reorder it.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

// The early return relies on refresh cleaning the ancestors before the transform itself, so a
// clean transform does not sit below a dirty one.
void Transform::markDirty() {
    if (dirty_) return; // a dirty transform's whole subtree is already dirty
    dirty_ = true;
    for (size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform_.markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        // Asking the parent for its matrix refreshes it, and so on up to the root. Scales multiply
        // per axis: a parent's (2, 1, 1) and a local (3, 1, 1) give (6, 1, 1).
        localToWorld_ = p->localToWorldMatrix() * local;
        worldRotation_ = p->rotation() * localRotation_;
        lossyScale_ = Vector3::scale(p->lossyScale(), localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
    // Normalising here keeps repeated turns from drifting away from unit length through rounding.
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Quaternion::euler(degrees)); }

Vector3 Transform::position() const {
    refresh();
    return localToWorld_.multiplyPoint3x4(Vector3::zero());
}

void Transform::setPosition(const Vector3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& world) {
    const Transform* p = parent();
    // World is parent · local, so local is inverse(parent) · world: under a parent turned 90
    // degrees about y, a world turn of 120 is stored as 30.
    setLocalRotation(p ? Quaternion::inverse(p->rotation()) * world : world);
}

void Transform::setEulerAngles(const Vector3& degrees) { setRotation(Quaternion::euler(degrees)); }

Vector3 Transform::lossyScale() const {
    refresh();
    return lossyScale_;
}

void Transform::setPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    setRotation(rotation);
    setPosition(position);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }

Vector3 Transform::transformPoint(const Vector3& local) const {
    refresh();
    return localToWorld_.multiplyPoint3x4(local);
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    return worldToLocalMatrix().multiplyPoint3x4(world);
}

Vector3 Transform::transformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::inverseTransformDirection(const Vector3& world) const {
    return Quaternion::inverse(rotation()) * world;
}

// Unlike transformDirection this applies scale: at a uniform world scale of 2, a vector of length
// 1 comes out with length 2.
Vector3 Transform::transformVector(const Vector3& local) const {
    refresh();
    return localToWorld_.multiplyVector(local);
}

Vector3 Transform::inverseTransformVector(const Vector3& world) const {
    return worldToLocalMatrix().multiplyVector(world);
}

void Transform::translate(const Vector3& delta, Space space) {
    // A Self delta is turned but not scaled, so (0, 0, 1) moves one world unit even on a scaled
    // object.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion turn = Quaternion::angleAxis(degrees, axis);
    // The offset from the point is turned, then the object by the same amount. Half a turn about y
    // through the origin takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays.
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    refresh();
    return localToWorld_;
}

// The inverse is computed anew on each call, so keep the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform_ : nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // The world pose must be read before reparent, since afterwards it would be worked out from
    // the new parent. A null parent makes the object a root in its present scene.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = newParent ? newParent->owner_->scene() : owner_->scene();
    owner_->reparent(newParent ? newParent->owner_ : nullptr, scene);
    if (!worldPositionStays) return;
    setRotation(worldRotation);
    setPosition(worldPosition);
    if (const Transform* p = parent()) {
        const Vector3 ps = p->lossyScale();
        // A world scale of 6 under a parent scale of 2 gives 3. Where the parent's scale is 0 no
        // local value can restore the world scale, so the world value itself is stored.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    } else {
        setLocalScale(worldScale);
    }
}

size_t Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::getChild(size_t index) const {
    GameObject* c = owner_->child(index);
    return c ? &c->transform_ : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* found = owner_->findChild(path);
    return found ? &found->transform_ : nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &other) return true;
    }
    return false;
}

// Searches the siblings one by one. 0 is also the answer for an object with neither parent nor
// scene.
int Transform::siblingIndex() const {
    GameObject* p = owner_->parent();
    Scene* scene = owner_->scene();
    const size_t count = p ? p->childCount() : (scene ? scene->rootCount() : 0);
    for (size_t i = 0; i < count; ++i) {
        if ((p ? p->child(i) : scene->root(i)) == owner_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::setSiblingIndex(int index) {
    GameObject* p = owner_->parent();
    Scene* scene = owner_->scene();
    if (!p && !scene) return;
    auto& siblings = p ? p->children_ : scene->roots_;
    const int from = siblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    // Indices outside the list are clamped to its ends. Because the entry is erased before it is
    // inserted, `to` is its final place: moving A from 0 to 2 in A B C D gives B C A D.
    const int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    auto moved = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moved));
}

} // namespace engine
