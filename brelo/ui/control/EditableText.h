#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/platform/win32/TouchKeyboardListener.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/view/ViewEditField.h"
#include "brelo/ui/view/ViewWindow.h"
#include "compat/win32/Types.h"

namespace brelo {

class EditableTextEventListener;
class EditableTextHost;
class EditInputValidator;
class Label;
class NinePatchControl;
class TouchKeyboardDetector;
struct EditableTextPlatform;

// A key event of the platform text box as the control reads it: the virtual key, and
// whether the control took it from the text box.
struct EditableTextKeyEvent {
    int32_t virtualKey = 0;
    bool handled = false;
};

// Hears that an editing window closes; the window holds its listeners weakly.
class EditingWindowListener {
public:
    virtual ~EditingWindowListener() = default;
    virtual void onEditingWindowClose(ViewWindow* window) {}
};

// The framework's text input control, single-line or multi-line. The framework draws it (a
// stretchable frame and a label with the text); while the user edits, a platform text box
// placed exactly over it does the typing, input-method composition, selection, caret and
// on-screen keyboard, and the control keeps the text, the selection in code points, the
// validator and the listener in step with it. Abstract: isMultiline decides the kind. Main
// thread only.
class EditableText : public TextControlBase,
                     public EditingWindowListener,
                     public TouchKeyboardListener,
                     public ViewEditField {
public:
    class EditingWindow;

    static constexpr int32_t kBackgroundFirstSpriteId = 2076;
    static constexpr float kBackgroundCornerSize = 4.0f;
    static constexpr int kThemeTextColor = 200004;
    static constexpr int kThemeDisabledTextColor = 200009;
    static constexpr int kThemeBackgroundColor = 200016;
    // Keyboard types.
    static constexpr int kKeyboardDefault = 0;
    static constexpr int kKeyboardNumericPin = 1;
    static constexpr int kKeyboardNumber = 2;
    static constexpr int kKeyboardEmail = 3;
    static constexpr int kKeyboardUrl = 4;
    static constexpr int kKeyboardTelephone = 5;
    // Return-key types; others are stored and passed on.
    static constexpr int kReturnKeyDefault = 0;
    static constexpr int kReturnKeySearch = 4;
    // The component flag of the editing window: while it is the top window the screen's hit
    // test finds nothing outside it.
    static constexpr uint32_t kFlagEditingWindowBlocksInput = 0x1000000;
    // Key commands sent for keys the text box keeps from the screen; Shift adds kKeyShiftFlag.
    static constexpr int kKeyShiftFlag = 0x40000;
    static constexpr int kKeyCommandTrigger = 2;
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;

    EditableText();
    explicit EditableText(int32_t id);
    ~EditableText() override;

    // Inherited operations.
    void setView(ComponentView* view) override;
    void setVisible(bool visible, bool notify) override;
    void setX(float x, bool notify) override;
    void setY(float y, bool notify) override;
    void setRotation(float degrees, bool notify) override;
    void setAlpha(float value) override;
    void setPivotX(float x, bool notify) override;
    void setPivotY(float y, bool notify) override;
    void setPosition(const Vector& value, bool notify) override;
    void setPosition(float x, float y, bool notify) override;
    void setPivot(const Vector& value, bool notify) override;
    void setPivot(float x, float y, bool notify) override;
    void onTap(const PointerPosition& position, double time) override;
    void handleTouchRetargeted(const PointerPosition& position, double time) override;
    void setText(String value) override;
    void setIsEnabled(bool value) override;
    bool isFocusable() const override { return true; }
    void setIsFocused(bool value) override;
    void setIsContentHidden(bool value) override;
    void setBackgroundColor(const Color& color) override;
    void drawContent() override;
    void drawBackground() override;
    void layoutSubComponents() override;
    void setTextColor(const Color& color) override;
    void setFontName(const String& name) override;
    void setFontSize(float size) override;
    void setHorizontalAlignment(int alignment) override;
    // The concrete classes fix both in their constructors.
    void setVerticalAlignment(int alignment) override {}
    void setLabelType(int type) override {}

    // The editing window's close, and the platform's touch keyboard.
    void onEditingWindowClose(ViewWindow* window) override;
    void onTouchKeyboardShow(const Rectangle& beginFrame, const Rectangle& endFrame) override;
    void onTouchKeyboardHide(const Rectangle& beginFrame, const Rectangle& endFrame) override;
    void onTouchKeyboardChange(const Rectangle& beginFrame, const Rectangle& endFrame) override;

    virtual void updateLabel();
    // A scrollable control keeps the text box's scroll position between editing periods.
    virtual bool isScrollable() const { return false; }
    virtual void updateEditingWindowFrame();

    // The platform text box: created by the concrete class, hosted while the control has a
    // view; most operations make sure the host exists and do nothing without a text box.
    virtual void createTextBox();
    virtual void destroyTextBox();
    virtual void focusTextBox();
    virtual void releaseTextBoxFocus();
    virtual void updateTextBoxPosition();
    virtual void updateTextBoxSize();
    virtual void requestScrollRestore();
    virtual void updateTextBoxText();
    virtual void applyTextAlignment();
    virtual void updateTextBoxVisibility();
    virtual void applyEnabled();
    virtual void applyTextColor();
    virtual void applyFont();
    virtual void applyFontSize();
    virtual void applyAlpha();
    virtual void applyBackgroundColor();
    virtual void applyKeyboardType();
    virtual void applyReturnKeyType();
    // Every property above, in the order a newly made text box takes them.
    void applyTextBoxProperties();

    // Code points of the text; both outputs are needed.
    virtual void getSelection(int* start, int* end);
    virtual void setSelection(int start, int end);
    virtual void detachTextBoxHost();
    virtual void attachTextBoxHost();

    virtual void notifyStartEditing();
    virtual void notifyEndEditing();
    virtual bool notifyChanging(int start, int length, const String& inserted);
    virtual void notifyTextChanged(const String& value);
    virtual void notifyTouchKeyboardShow();
    virtual void notifyTouchKeyboardHide();
    virtual void notifyTouchKeyboardFrameChanging(const Rectangle& beginFrame, const Rectangle& endFrame,
                                                  double duration);
    virtual void notifyTouchKeyboardFrameChanged(const Rectangle& endFrame);

    virtual void registerEventHandlers();
    virtual void ensureTextBoxHost();
    virtual void removeColorAnimationsFromVisualStates();
    // Selection in UTF-16 units; -1 and -1 let the bridge choose.
    virtual void setTextBoxText(const std::u16string& value, int selectionStart, int selectionLength);
    virtual void updateInputScope();
    virtual void handleTextBoxKeyDown(EditableTextKeyEvent& event);
    virtual void handleTextBoxKeyUp(EditableTextKeyEvent& event);
    virtual bool isMultiline() const = 0;

    virtual EditableTextEventListener* getEventListener() const { return eventListener; }
    virtual void setEventListener(EditableTextEventListener* listener) { eventListener = listener; }
    virtual void beginEditing();
    virtual void requestEndEditing();
    virtual bool isEditing() const { return editing; }
    virtual void setTextBoxPadding(int left, int top, int right, int bottom);
    virtual void setTextAndNotify(const String& value, bool notifyWhenUnchanged);
    virtual void sendTabKey(bool shift);
    virtual bool sendEnterKey();
    virtual void sendEscapeKey();
    virtual void sendTabKeyRelease();

    // Platform text box events, delivered by the handlers that registerEventHandlers adds.
    virtual void onTextBoxLoaded();
    virtual void onTextBoxGotFocus();
    virtual void onTextBoxLostFocus();
    virtual void onTextBoxKeyDown(EditableTextKeyEvent& event);
    virtual void onTextBoxKeyUp(EditableTextKeyEvent& event);
    virtual void onTextBoxSizeChanged();
    virtual void onTextBoxSelectionChanging(int start, int length);
    virtual void onTextBoxSelectionChanged();
    // True: the text box shows no context menu of its own.
    virtual bool onTextBoxContextMenuOpening() { return true; }
    virtual void onTextBoxBeforeTextChanging();
    virtual void onTextBoxTextChanging();
    virtual void onTextBoxTextChanged();
    virtual void onTextBoxTextCompositionStarted();
    virtual void onTextBoxTextCompositionChanged(int start, int length);
    virtual void onTextBoxTextCompositionEnded(int start, int length);

    void startEditing();
    void endEditing(const float scrollRatio[2]);
    void closeEditingWindow();
    bool isTextBoxActive() const { return textBoxActive; }
    Vector getTextBoxPosition() const;
    Vector getTextBoxSize() const;
    Color getEffectiveTextColor() const;
    void setInputValidator(std::unique_ptr<EditInputValidator> validator);
    EditInputValidator* getInputValidator() const { return inputValidator.get(); }
    void setKeyboardType(int type);
    int getKeyboardType() const { return keyboardType; }
    void setReturnKeyType(int type);
    int getReturnKeyType() const override { return returnKeyType; }
    Rectangle getTouchKeyboardFrame() const;
    bool isTouchKeyboardShown() const { return touchKeyboardShown; }
    void setForceEditingWindow(bool value) { forceEditingWindow = value; }
    EditingWindow* getEditingWindow() const;
    Label* getLabel() const { return label.get(); }
    NinePatchControl* getBackground() const { return background.get(); }
    const std::array<float, 2>& getScrollRatio() const { return scrollRatio; }
    void setScrollRatio(float horizontal, float vertical) { scrollRatio = {horizontal, vertical}; }
    bool isTextBoxPlaced() const { return textBoxPlaced; }
    // The island window of the text box; null while the control has no view.
    HWND getHostWindow() const { return hostWindow; }
    EditableTextPlatform* getPlatform() const { return platform.get(); }

protected:
    void resetPlatformState();
    void unregisterTouchKeyboardListener();
    void checkCompositionText(int start, int length);
    void updateSelectionFromTextBox();
    // The scroll position of the text box as fractions of its scrollable range; 0 without a
    // scroll viewer. Lets the platform's error through.
    void readScrollRatio(float ratio[2]);
    EditableTextHost* getHost() const;
    // Without a view the editing window and the key commands are not available.
    bool hasView() const { return getView() != nullptr; }

    static String textFromTextBoxString(const std::u16string& value);

    // Bridge state; the platform objects live in platform.
    std::unique_ptr<EditableTextPlatform> platform;
    HWND hostWindow = nullptr;
    bool textBoxLoaded = false;
    bool focusPending = false;
    std::array<int32_t, 4> textBoxPadding{0, 0, 0, 0};
    bool scrollRestorePending = false;
    bool settingTextBoxText = false;
    bool touchKeyboardShownByControl = false;
    bool composing = false;
    std::pair<int32_t, int32_t> compositionStartSelection{-1, -1};
    bool enterKeyDown = false;
    std::pair<int32_t, int32_t> compositionRange{-1, -1};
    int32_t selectionChangingDepth = 0;
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    std::pair<int32_t, int32_t> pendingSelection{-1, -1};
    TouchKeyboardDetector* touchKeyboardDetector = nullptr;

private:
    void initializeEditableText();
    void placeTextBox();
    void afterMove();

    std::unique_ptr<NinePatchControl> background;
    std::unique_ptr<Label> label;
    Weak<EditingWindow> editingWindow;
    bool touchKeyboardShown = false;
    Rectangle touchKeyboardFrame;
    int32_t keyboardType = kKeyboardDefault;
    int32_t returnKeyType = kReturnKeyDefault;
    std::unique_ptr<EditInputValidator> inputValidator;
    bool editing = false;
    bool textBoxPlaced = false;
    Vector textBoxPosition;
    Vector textBoxOffset;
    bool textBoxActive = false;
    std::array<float, 2> scrollRatio{0.0f, 0.0f};
    bool forceEditingWindow = false;
    EditableTextEventListener* eventListener = nullptr;
};

// The invisible window of an editing period: it keeps the owner's frame, draws nothing and,
// as the top window, keeps the screen's hit test inside itself. Its screen owns it while it
// is open; it closes once, without animation, and tells its listeners.
class EditableText::EditingWindow : public Control, public ViewWindow {
public:
    EditingWindow();
    ~EditingWindow() override;

    // A change of owner lays the window out again.
    void setOwner(EditableText* owner);
    EditableText* getOwner() const;
    void addEventListener(Weak<EditingWindowListener> listener);
    void removeEventListener(const EditingWindowListener* listener);

    void drawCore() override {}
    bool isWindow() const override { return true; }
    void clearEventListeners() override { listeners.clear(); }

    Control* getControl() override { return this; }
    bool isClosedByOutsideTap() const override { return false; }
    bool isPassive() const override { return false; }
    bool isInputBlocking() const override { return hasFlag(kFlagEditingWindowBlocksInput); }
    bool isFloating() const override { return false; }
    void showWindow(int animationType) override {}
    std::unique_ptr<ViewWindow> close(bool animated) override;
    bool isClosing() const override { return closing; }
    bool isCloseAnimationRunning() const override { return false; }
    void notifyClose() override;
    void layoutWindow() override;

private:
    Weak<EditableText> owner;
    std::vector<Weak<EditingWindowListener>> listeners;
    bool closing = false;
};

}  // namespace brelo
