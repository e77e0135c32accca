#pragma once
// Lets template files place the level prop components and the bike's prop
// rules: registers each under its class name with TemplateFile. Fields are
// named as in the classes; object references are paths from the template
// root. For example, in a prop file:
//   {"type": "torque", "speed": 3, "isRight": true}
//   {"type": "LoxoScrips", "anim1": "Flap", "anim2": "Spring", "whatToHit": 256}
class PropTemplateTypes {
public:
    /// Registers every prop component type (again is harmless).
    static void registerAll();
};
