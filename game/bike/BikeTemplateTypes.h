#pragma once
// Lets template and bike files name the bike's components ("BikeController", "controlHub").
class BikeTemplateTypes {
public:
    BikeTemplateTypes() = delete;
    /// Registers both types (again is harmless).
    static void registerAll();
};
