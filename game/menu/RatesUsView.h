#pragma once
// The rate-us panel the level result opens after enough finished levels. Either
// answer stores "Rates" = 1, so the panel never opens again; the five-star
// answer also asks the platform for its store-review prompt.
#include "platform/core/Component.h"

class RatesUsView : public engine::Component {
public:
    /// The lower answer: logged, remembered, panel closed.
    void Rate14();
    /// The five-star answer: logged, the store-review prompt, remembered, panel closed.
    void Rate5();

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;
};
