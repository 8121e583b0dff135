#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Object.h"

namespace brelo {

class NumericField;

// Numeric fields that belong together: the keypad's next and previous keys move between
// the enabled ones. Owned through shared pointers by its fields.
class NumericFieldGroup : public Object {
public:
    NumericFieldGroup() = default;
    explicit NumericFieldGroup(NumericField* field);
    NumericFieldGroup(const NumericFieldGroup&) = delete;
    NumericFieldGroup& operator=(const NumericFieldGroup&) = delete;
    ~NumericFieldGroup() override;

    void addField(NumericField* field);
    void removeField(NumericField* field);
    void setCurrentField(NumericField* field);
    NumericField* getCurrentField() const;
    NumericField* getNextField() const;
    NumericField* getPreviousField() const;
    int getEnabledFieldCount() const;
    const std::vector<NumericField*>& getFields() const { return fields; }

private:
    std::vector<NumericField*> fields;
    int64_t currentIndex = 0;
};

}  // namespace brelo
