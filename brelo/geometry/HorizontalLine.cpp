#include "brelo/geometry/HorizontalLine.h"

namespace brelo {

String HorizontalLine::toString() const {
    String text = U"HorizontalLine(y=";
    text += String::fromFloat(y);
    text += U")";
    return text;
}

}  // namespace brelo
