#pragma once

namespace brelo {

// Theme metrics the screen view reads, kept apart because the theme table's colour type
// shares its name with the drawing colour of the controls.
class ViewThemeMetrics {
public:
    static float getFloat(int key);
};

}  // namespace brelo
