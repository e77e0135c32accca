#pragma once
// Lets template files place the level play components: registers
// "GameManager", "FirstPosInlevel" and "Checkpoint" with TemplateFile. Fields
// are named as in the classes; object references are paths from the template
// root. For example, in a level file:
//   {"type": "FirstPosInlevel", "pos": "Start"}
//   {"type": "Checkpoint", "objectToChangeColor": "Checkpoint1/Marker", "activatedColor": "#00FF00"}
class PlayTemplateTypes {
public:
    /// Registers every level play component type (again is harmless).
    static void registerAll();
};
