#pragma once

namespace brelo {

class NumericField;

// Hears every change of a numeric field's value. Held weakly, so implementers are
// WeakProviders.
class NumericFieldListener {
public:
    virtual ~NumericFieldListener() = default;
    // NaN when the field has no value.
    virtual void onNumericFieldValueChanged(NumericField* field, float value) {}
};

}  // namespace brelo
