#pragma once

#include "brelo/io/File.h"

namespace veskpaint {

// What a gallery task needs of the gallery control it works for: the folder it shows (a task
// starts only while the control still shows the folder it was queued for) and a way to end the
// control's running animations before a task changes what it shows.
class ArtListTaskSite {
public:
    virtual ~ArtListTaskSite() = default;

    virtual brelo::File getShownFolder() const = 0;
    virtual void finishAnimations() = 0;
};

}  // namespace veskpaint
