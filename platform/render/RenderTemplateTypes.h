#pragma once
// Lets template files place what is drawn: registers "MeshRenderer", "Light"
// and "Camera" with TemplateFile. Fields are named as the C++ fields; colours
// "#RRGGBB[AA]" or [r, g, b(, a)]; enums by name. For example:
//   {"type": "Light", "color": "#FFF4E0", "intensity": 1.1, "shadowStrength": 0.6}
//   {"type": "Camera", "fieldOfView": 55, "clearFlags": "SolidColor", "backgroundColor": "#203040"}
namespace engine {

class RenderTemplateTypes {
public:
    /// Registers every render component type (again is harmless).
    static void registerAll();
};

} // namespace engine
