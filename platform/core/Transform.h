#pragma once
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace engine {

class GameObject;

enum class Space { Self, World };

/// Position, rotation and scale of a game object, relative to its parent.
/// A world rotation is parent · local. World values are cached and
/// recomputed after any change up the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    /// Local rotation as Euler angles, degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& degrees);

    /// World position, metres.
    Vector3 position() const;
    void setPosition(const Vector3& world);
    /// World rotation (parent · local).
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    /// World rotation as Euler angles, degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& degrees);
    /// Product of the scales up the hierarchy (exact without skew).
    Vector3 lossyScale() const;
    /// Sets world position and rotation together.
    void setPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    /// Local +z, +x and +y in world space.
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    /// Local point to world point (scale included).
    Vector3 transformPoint(const Vector3& local) const;
    /// World point to local point.
    Vector3 inverseTransformPoint(const Vector3& world) const;
    /// Local direction to world direction (rotation only).
    Vector3 transformDirection(const Vector3& local) const;
    Vector3 inverseTransformDirection(const Vector3& world) const;
    /// Local vector to world vector (rotation and scale).
    Vector3 transformVector(const Vector3& local) const;
    Vector3 inverseTransformVector(const Vector3& world) const;

    /// Moves by `delta`, in local axes (Self) or world axes.
    void translate(const Vector3& delta, Space space = Space::Self);
    /// Rotates by Euler angles, degrees, about local axes (Self) or world axes.
    void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    /// Rotates about a world axis through a world point, degrees.
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns so forward points at the target.
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    /// The parent's transform, or nullptr at a scene root.
    Transform* parent() const;
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* getChild(size_t index) const;
    /// A descendant by relative path ("Panel/Button"), inactive ones too.
    Transform* find(std::string_view path) const;
    /// True if this is `other` or below it.
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

private:
    friend class GameObject;
    void markDirty();
    void refresh() const;

    GameObject* owner_;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_;
};

} // namespace engine
