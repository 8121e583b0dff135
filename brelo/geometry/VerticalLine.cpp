#include "brelo/geometry/VerticalLine.h"

namespace brelo {

String VerticalLine::toString() const {
    String text = U"VerticalLine(x=";
    text += String::fromFloat(x);
    text += U")";
    return text;
}

}  // namespace brelo
