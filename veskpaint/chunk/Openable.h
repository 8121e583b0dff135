#pragma once

namespace veskpaint {

// A record that carries an open or closed state (a window shown or hidden); new records are open.
class Openable {
public:
    Openable() = default;
    Openable(const Openable&) = default;
    Openable& operator=(const Openable&) = default;
    virtual ~Openable() = default;

    virtual bool getIsOpen() const { return isOpen; }
    virtual void setIsOpen(bool open) { isOpen = open; }

private:
    bool isOpen = true;
};

}  // namespace veskpaint
