#pragma once
// Lets template files build UI: registers "Canvas", "RectLayout", "CanvasGroup",
// "Image", "Text", "Button" and "Slider" with TemplateFile; each class's field
// table reads its entry (see UiFieldCodecs.h). Fields are named as the C++
// fields; vectors are [x, y], colours "#RRGGBB[AA]" or [r, g, b, a], enums by
// name, references as paths from the template root. For example:
//   {"type": "Button", "onClick": [{"target": "Manager", "method": "pause"}]}
//   {"type": "Image", "color": "#FF8800", "shape": "Ellipse", "sprite": "disc"}
namespace engine {

class UiTemplateTypes {
public:
    /// Registers every UI component type (again is harmless).
    static void registerAll();
};

} // namespace engine
