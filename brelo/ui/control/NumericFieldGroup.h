#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/Weak.h"

namespace brelo {

class NumericField;

// Numeric fields that belong together: the keypad's next and previous keys move between
// the enabled ones. Owned through shared pointers by its fields. Fields are held weakly: one
// listed here through addField alone leaves only its own group when it is destroyed.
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
    // The fields still alive, in order.
    std::vector<NumericField*> getFields() const;

private:
    // Forgets destroyed fields, keeping the current index on the same field.
    void dropDestroyedFields();
    NumericField* fieldAt(int64_t index) const;

    std::vector<Weak<NumericField>> fields;
    int64_t currentIndex = 0;
};

}  // namespace brelo
