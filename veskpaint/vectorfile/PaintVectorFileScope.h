#pragma once

namespace veskpaint {

class PaintVectorFile;
class PaintVectorFileManager;

// Holds an open drawing file of the manager; handing it back lets the next requester of
// the same path have it. Move-only.
class PaintVectorFileScope {
public:
    PaintVectorFileScope() = default;
    PaintVectorFileScope(PaintVectorFileManager* manager, PaintVectorFile* file) : manager(manager), file(file) {}
    PaintVectorFileScope(PaintVectorFileScope&& other) noexcept : manager(other.manager), file(other.file) {
        other.manager = nullptr;
        other.file = nullptr;
    }
    PaintVectorFileScope& operator=(PaintVectorFileScope&& other) noexcept;
    PaintVectorFileScope(const PaintVectorFileScope&) = delete;
    PaintVectorFileScope& operator=(const PaintVectorFileScope&) = delete;
    ~PaintVectorFileScope() { reset(); }

    void reset();
    // Empties the scope without handing the file back.
    PaintVectorFile* take();
    PaintVectorFile* get() const { return file; }
    PaintVectorFile* operator->() const { return file; }
    explicit operator bool() const { return file != nullptr; }

private:
    PaintVectorFileManager* manager = nullptr;
    PaintVectorFile* file = nullptr;
};

}  // namespace veskpaint
