/*
 * Loads UI panels from JSON text and checks that they work, and that mistakes in them are reported
 * without losing the rest. The component types are registered by name before anything is parsed,
 * since the text refers to them by those names. The first test goes from text to template to a
 * copy on the canvas and then taps it; the second feeds one broken component at a time and reads
 * the log.
 */
#include "UiTestSupport.h"

#include "platform/core/Instantiate.h"
#include "platform/core/TemplateFile.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTemplateTypes.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

class Counter : public Component {
public:
    int clicks = 0;
    void count() { ++clicks; }
    const MethodTable& methods() const override {
        // The name here is what the JSON's "method" entry is matched against, so renaming it would
        // break the button's onClick link in the panel below.
        static const auto table = MethodTable::of<Counter>({{"count", &Counter::count}});
        return table;
    }
};

class TemplateTest : public UiFixture {
public:
    // A new fixture is constructed for each test, so the types are in place before its body parses
    // any text. The factory for Counter ignores its JSON, as the component has no fields to read.
    TemplateTest() {
        UiTemplateTypes::registerAll();
        TemplateFile::registerType("Counter", [](GameObject& o, const nlohmann::json&, TemplateContext&,
                                                 const std::string&) -> Component* { return o.addComponent<Counter>(); });
    }
};

TEST_F(TemplateTest, APanelFromAFileWorksOnceCopied) {
    // Object references are paths from the panel's root, not from the component that holds them:
    // Resume names its sibling as "Manager", and the slider writes "Progress/Fill" even though
    // Fill is its own child.
    const std::string text = R"({
      "name": "Pause",
      "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "CanvasGroup", "alpha": 0.5}],
      "children": [
        {"name": "Manager", "components": [{"type": "Counter"}]},
        {"name": "Resume", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [100, 100], "sizeDelta": [100, 50]},
          {"type": "Image", "color": "#FF8800", "shape": "Ellipse", "sprite": "disc"},
          {"type": "Button", "onClick": [{"target": "Manager", "method": "count"}]}]},
        {"name": "Label", "components": [
          {"type": "RectLayout", "sizeDelta": [200, 40]},
          {"type": "Text", "text": "PAUSED", "fontSize": 30, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
        {"name": "Progress", "components": [
          {"type": "RectLayout", "sizeDelta": [200, 20]},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 2.6, "fillRect": "Progress/Fill"}],
         "children": [{"name": "Fill", "components": [{"type": "RectLayout"}, {"type": "Image"}]}]}
      ]})";
    auto templ = TemplateFile::fromJson(text, "pause.json");
    ASSERT_NE(templ, nullptr);
    GameObject* copy = instantiate(*templ, &canvas->transform());

    auto* image = copy->findChild("Resume")->getComponent<UiImage>();
    // Hex 88 is 8 * 16 + 8 = 136, which gives the green byte.
    EXPECT_EQ(image->color, Color::fromBytes(255, 136, 0));
    EXPECT_EQ(image->shape, ImageShape::Ellipse);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(copy->findChild("Label")->getComponent<Text>()->text(), "PAUSED");
    auto* slider = copy->findChild("Progress")->getComponent<Slider>();
    // The file asks for 2.6, and wholeNumbers rounds it to 3, within the range of 0 to 10.
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_EQ(slider->fillRect.get(), copy->findChild("Progress/Fill")->getComponent<RectLayout>())
        << "the copy's slider fills the copy's rect";

    // Resume spans 100 to 200 by 100 to 150, so this is its centre.
    tap(1, {150, 125});
    EXPECT_EQ(copy->findChild("Manager")->getComponent<Counter>()->clicks, 1);
    // The template's counter stays at zero, so the copied button calls the copy's Manager and not
    // the one it was loaded with.
    EXPECT_EQ(templ->findChild("Manager")->getComponent<Counter>()->clicks, 0);
}

TEST_F(TemplateTest, BadFieldsAreNamedAndTheRestLoads) {
    struct Case {
        const char* component;
        const char* expectedLog;
    };
    const std::vector<Case> cases{
        {R"({"type": "Image", "shape": "Hexagon"})", "/components/0/shape: expected one of Rectangle, RoundedRectangle, Ellipse, not \"Hexagon\""},
        {R"({"type": "Image", "color": "orange"})", "/components/0/color: expected \"#RRGGBB\""},
        {R"({"type": "Image", "sprite": "moon"})", "/components/0/sprite: unknown sprite \"moon\" (expected disc, ring, star, arrow)"},
        {R"({"type": "RectLayout", "pivot": [1]})", "/components/0/pivot: expected 2 numbers, not [1]"},
        {R"({"type": "Button", "onClick": [{"target": "", "method": "fly"}]})", "has a method 'fly'"},
        {R"({"type": "Button", "onClick": [{"target": "Nowhere", "method": "count"}]})", "no object at path 'Nowhere'"},
        {R"({"type": "Text", "fontSize": "big"})", "/components/0/fontSize: expected a whole number, not \"big\""},
    };
    for (const Case& c : cases) {
        // Each file name and message must come from this case; entries left from an earlier one
        // could satisfy the checks below.
        Log::clear();
        // The broken component comes first, which is why the expected paths say /components/0, and
        // a good one follows it to show that loading goes on past the mistake.
        const std::string text = std::string(R"({"name": "W", "components": [)") + c.component +
                                 R"(, {"type": "Counter"}]})";
        auto templ = TemplateFile::fromJson(text, "widget.json");
        // One bad field must not cost the whole template, and the last check dereferences it.
        ASSERT_NE(templ, nullptr) << c.component;
        EXPECT_TRUE(Log::contains("widget.json")) << c.component;
        EXPECT_TRUE(Log::contains(c.expectedLog)) << c.component << "\n" << Log::recent().back();
        EXPECT_NE(templ->getComponent<Counter>(), nullptr) << "the next component still loads: " << c.component;
    }
}

} // namespace
