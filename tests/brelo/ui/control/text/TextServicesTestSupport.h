#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/util/CharacterUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/text/CanvasFontSet.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// Every text test starts with empty text services on the installed fonts and a screen
// scale of 1, and leaves them empty again.
class TextServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        CharacterUtil::initialize();
        compat::text::clearSystemFontSetOverride();
        TextControlBase::initializeTextServices();
        // Label textures are bounded by the GL limits, read when the state is made.
        GlTestContext::makeCurrent();
        GlState::getInstance()->setScreenScale(1.0f);
    }

    void TearDown() override {
        TextControlBase::setFontSetProvider(nullptr);
        TextControlBase::setTextFormatFactory(nullptr);
        TextControlBase::setFontNameAlias(nullptr);
        TextControlBase::terminateTextServices();
        compat::text::clearSystemFontSetOverride();
        GlState::destroyInstance();
    }
};

inline Exception thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no Exception thrown";
    return Exception(0, String());
}

}  // namespace brelo::test
