#pragma once

namespace brelo {

class Closable {
public:
    virtual ~Closable() = default;
    virtual void close() {}
};

}  // namespace brelo
