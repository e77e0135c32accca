/*
 * Copies an object tree in three passes under one CloneContext: a table slot is reserved for each
 * object and component, the copies are built onto those slots, and then the queued component
 * fields are copied. Only then is the copy placed under its parent or in the scene, and its hooks
 * run last. The clone functions find the context through CloneContext::active(); when there is
 * none, they take fresh slots and copy fields at once.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/CloneContext.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTable.h"

#include <set>
#include <string>

namespace engine {

// Takes the object first, then its components, then each child's subtree: an object with two
// components and one bare child reserves four slots. This is finished before the first copy is
// built, so remap can answer even for an original that is copied later.
void Instantiator::reserveIds(const GameObject& original, CloneContext& context) {
    ObjectTable& table = ObjectTable::instance();
    context.add(original.id(), table.reserve());
    for (const auto& c : original.components_) context.add(c->id(), table.reserve());
    for (const auto& child : original.children_) reserveIds(*child, context);
}

std::unique_ptr<GameObject> Instantiator::copyObject(const GameObject& original) {
    // Made straight onto the reserved slot, so handles into the template land here.
    GameObject::constructOntoReservedSlot(original);
    auto copy = std::make_unique<GameObject>(original.name_);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.setLocalPosition(original.transform_.localPosition());
    copy->transform_.setLocalRotation(original.transform_.localRotation());
    copy->transform_.setLocalScale(original.transform_.localScale());
    copy->components_.reserve(original.components_.size());
    for (const auto& c : original.components_) copy->components_.push_back(c->clone_(*c, *copy));
    copy->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        std::unique_ptr<GameObject> childCopy = copyObject(*child);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

// The next Object constructed uses up this reservation, so the call must come directly before the
// copy is made.
void GameObject::constructOntoReservedSlot(const Object& original) {
    if (CloneContext* context = CloneContext::active()) ObjectTable::instance().allocateNextInto(context->remap(original.id()));
}

bool GameObject::hasOwnFieldTable(const Component& c, const std::type_info& type) {
    return c.fields().describes(type);
}

std::unique_ptr<Component> GameObject::copyByFields(const Component& original, std::unique_ptr<Component> fresh,
                                                    GameObject& owner) {
    const FieldTable& table = original.fields();
    if (!table.describes(typeid(*fresh))) {
        // Static, so a type name is warned about once per run, however many copies are made.
        static std::set<std::string> told;
        if (told.insert(fresh->typeName()).second) {
            Log::warn(fresh->typeName(), " has no field table of its own: a copy keeps only the fields of ",
                      table.className());
        }
    }
    fresh->gameObject_ = &owner;
    fresh->clone_ = original.clone_;
    if (CloneContext* context = CloneContext::active()) {
        // A fresh component that took another slot gives it up here. Its fields wait until the
        // whole tree is built, so the field pass works on finished objects.
        if (fresh->id() != context->remap(original.id())) fresh->rebindId(context->remap(original.id()));
        context->copyFieldsLater(original, *fresh);
    } else {
        table.copy(original, *fresh);
    }
    return fresh;
}

std::unique_ptr<Component> GameObject::placeCopy(std::unique_ptr<Component> copy, GameObject& owner) {
    copy->gameObject_ = &owner;
    return copy;
}

std::unique_ptr<GameObject> Instantiator::copyTree(const GameObject& original) {
    CloneContext context;
    reserveIds(original, context);
    std::unique_ptr<GameObject> copy = copyObject(original);
    for (const auto& [from, to] : context.fieldCopies()) from->fields().copy(*from, *to);
    return copy;
}

GameObject* Instantiator::place(std::unique_ptr<GameObject> copy, Transform* parent) {
    // Copying a copy adds the suffix again: "Coin(Clone)" becomes "Coin(Clone)(Clone)".
    copy->setName(copy->name() + "(Clone)");
    return GameObject::adopt(std::move(copy), parent);
}

GameObject* instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = Instantiator::place(Instantiator::copyTree(original), parent);
    Instantiator::wake(*copy);
    return copy;
}

GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* copy = Instantiator::place(Instantiator::copyTree(original), parent);
    // Set after placing, because a world pose depends on the parent, and before waking, so that
    // awake already sees it.
    copy->transform().setPositionAndRotation(position, rotation);
    Instantiator::wake(*copy);
    return copy;
}

} // namespace engine
