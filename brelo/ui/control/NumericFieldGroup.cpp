#include "brelo/ui/control/NumericFieldGroup.h"

#include <algorithm>

#include "brelo/ui/control/NumericField.h"

namespace brelo {

NumericFieldGroup::NumericFieldGroup(NumericField* field) { addField(field); }

// Every listed field holds this group through its shared pointer and unlists itself before
// letting go, so a group that ends has no fields left to detach.
NumericFieldGroup::~NumericFieldGroup() = default;

void NumericFieldGroup::addField(NumericField* field) {
    if (field != nullptr && std::find(fields.begin(), fields.end(), field) == fields.end()) {
        fields.push_back(field);
    }
}

void NumericFieldGroup::removeField(NumericField* field) {
    const auto found = std::find(fields.begin(), fields.end(), field);
    if (found == fields.end()) {
        return;
    }
    const int64_t index = found - fields.begin();
    fields.erase(found);
    if (currentIndex > index) {
        --currentIndex;
    }
}

void NumericFieldGroup::setCurrentField(NumericField* field) {
    const auto found = std::find(fields.begin(), fields.end(), field);
    if (found != fields.end()) {
        currentIndex = found - fields.begin();
    }
}

NumericField* NumericFieldGroup::getCurrentField() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int64_t>(fields.size())) {
        return nullptr;
    }
    return fields[static_cast<size_t>(currentIndex)];
}

NumericField* NumericFieldGroup::getNextField() const {
    const auto count = static_cast<int64_t>(fields.size());
    if (count == 0) {
        return nullptr;
    }
    for (int64_t i = 1; i < count; ++i) {
        NumericField* field = fields[static_cast<size_t>((currentIndex + i) % count)];
        if (field->isEnabled()) {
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
        NumericField* field = fields[static_cast<size_t>(((count + currentIndex - i) % count + count) % count)];
        if (field->isEnabled()) {
            return field;
        }
    }
    return getCurrentField();
}

int NumericFieldGroup::getEnabledFieldCount() const {
    return static_cast<int>(std::count_if(fields.begin(), fields.end(),
                                          [](const NumericField* field) { return field->isEnabled(); }));
}

}  // namespace brelo
