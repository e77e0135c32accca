/*
 * Destroys a scene's root objects here, where GameObject is a complete type.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

} // namespace engine
