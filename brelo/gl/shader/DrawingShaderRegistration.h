#pragma once

namespace brelo {

// Puts every drawing shader class into the GL core's factory table. The application and
// the test programs call it once before the first draw; calling it again changes nothing.
class DrawingShaderRegistration {
public:
    static void registerShaderClasses();
};

}  // namespace brelo
