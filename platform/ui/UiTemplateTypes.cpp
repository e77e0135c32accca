/*
 * Ties the type names used in template files to UI component classes. For each name, add() hands
 * TemplateFile a callback that finds or creates the component on the object and lets the class's
 * field table read the entry into it. One type goes through TemplateFile's own registration
 * instead.
 */
#include "platform/ui/UiTemplateTypes.h"

#include "platform/core/FieldTable.h"
#include "platform/core/TemplateFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DeviceHint.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace engine {

namespace {

// A widget object holds at most one of each UI component: a second entry of a type sets the same one.
template <class T> void add(const char* type) {
    TemplateFile::registerType(type, [](GameObject& o, const nlohmann::json& entry, TemplateContext& context,
                                        const std::string& where) -> Component* {
        T* component = o.getComponent<T>();
        if (!component) component = o.addComponent<T>();
        component->fields().read(*component, entry, context, where);
        return component;
    });
}

} // namespace

void UiTemplateTypes::registerAll() {
    add<Canvas>("Canvas");
    add<RectLayout>("RectLayout");
    add<CanvasGroup>("CanvasGroup");
    add<UiImage>("Image");
    add<Text>("Text");
    add<Button>("Button");
    add<Slider>("Slider");
    // Does not pass through add(), so the lookup there for a component already on the object does
    // not run for this type.
    TemplateFile::registerType<DeviceHint>("DeviceHint");
    add<FocusPanel>("FocusPanel");
}

} // namespace engine
