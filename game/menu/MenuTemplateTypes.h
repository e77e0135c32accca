#pragma once
// Lets template files place the menu scene's components: registers each under
// its class name with TemplateFile. Fields are named as in the classes; object
// references are paths from the template root, for example:
//   {"type": "PlayScript", "numberLevel": "Pick", "textLevel": "Label", "available": true}
//   {"type": "CameraSelectLevel", "travel": 1.2}
class MenuTemplateTypes {
public:
    /// Registers every menu component type (again is harmless).
    static void registerAll();
};
