#include "brelo/ui/control/NumericFieldGroup.h"

#include <algorithm>

#include "brelo/ui/control/NumericField.h"

namespace brelo {

NumericFieldGroup::NumericFieldGroup(NumericField* field) { addField(field); }

// Every field that joined through setGroup holds this group through its shared pointer and
// unlists itself before letting go; fields listed through addField alone are held weakly.
NumericFieldGroup::~NumericFieldGroup() = default;

NumericField* NumericFieldGroup::fieldAt(int64_t index) const {
    return fields[static_cast<size_t>(index)].get();
}

void NumericFieldGroup::dropDestroyedFields() {
    for (int64_t i = static_cast<int64_t>(fields.size()) - 1; i >= 0; --i) {
        if (fieldAt(i) == nullptr) {
            fields.erase(fields.begin() + i);
            if (currentIndex > i) {
                --currentIndex;
            }
        }
    }
}

void NumericFieldGroup::addField(NumericField* field) {
    dropDestroyedFields();
    if (field == nullptr) {
        return;
    }
    for (const auto& listed : fields) {
        if (listed.get() == field) {
            return;
        }
    }
    fields.push_back(field->getWeak<NumericField>());
}

void NumericFieldGroup::removeField(NumericField* field) {
    dropDestroyedFields();
    for (int64_t index = 0; index < static_cast<int64_t>(fields.size()); ++index) {
        if (fieldAt(index) == field) {
            fields.erase(fields.begin() + index);
            if (currentIndex > index) {
                --currentIndex;
            }
            return;
        }
    }
}

void NumericFieldGroup::setCurrentField(NumericField* field) {
    dropDestroyedFields();
    for (int64_t index = 0; index < static_cast<int64_t>(fields.size()); ++index) {
        if (fieldAt(index) == field) {
            currentIndex = index;
            return;
        }
    }
}

NumericField* NumericFieldGroup::getCurrentField() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int64_t>(fields.size())) {
        return nullptr;
    }
    return fieldAt(currentIndex);
}

// A destroyed field still listed (the const lookups cannot forget it) counts as disabled.
NumericField* NumericFieldGroup::getNextField() const {
    const auto count = static_cast<int64_t>(fields.size());
    if (count == 0) {
        return nullptr;
    }
    for (int64_t i = 1; i < count; ++i) {
        NumericField* field = fieldAt((currentIndex + i) % count);
        if (field != nullptr && field->isEnabled()) {
            return field;
        }
    }
    return getCurrentField();
}

NumericField* NumericFieldGroup::getPreviousField() const {
    const auto count = static_cast<int64_t>(fields.size());
    if (count == 0) {
        return nullptr;
    }
    for (int64_t i = 1; i < count; ++i) {
        NumericField* field = fieldAt(((count + currentIndex - i) % count + count) % count);
        if (field != nullptr && field->isEnabled()) {
            return field;
        }
    }
    return getCurrentField();
}

int NumericFieldGroup::getEnabledFieldCount() const {
    int count = 0;
    for (const auto& listed : fields) {
        NumericField* field = listed.get();
        if (field != nullptr && field->isEnabled()) {
            ++count;
        }
    }
    return count;
}

std::vector<NumericField*> NumericFieldGroup::getFields() const {
    std::vector<NumericField*> live;
    for (const auto& listed : fields) {
        if (NumericField* field = listed.get()) {
            live.push_back(field);
        }
    }
    return live;
}

}  // namespace brelo
