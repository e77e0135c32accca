#pragma once
// The privacy-policy view: shows or hides its panel and opens the policy page
// in the desktop's browser. The address is PolicyAddress's; it is handed to
// the opener as one argument with no shell, and a page that did not open is
// logged, never reported as opened.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class PolicyViewScripts : public engine::Component {
public:
    engine::Ref<engine::GameObject> policy; // the policy panel

    /// Shows the panel when `isPolicy`, hides it otherwise.
    void PoilicyOpen(bool isPolicy);
    /// Opens the policy page; true when the opener took it.
    bool UlrPolicy();

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void open() { UlrPolicy(); }
};
