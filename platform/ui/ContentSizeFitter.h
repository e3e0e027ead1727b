#pragma once

#include "platform/core/Component.h"

namespace pw {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
PW_ENUM(FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2})

// Sizes its element to what its content asks for (see UILayout::PreferredSize), per axis. A
// wrapped text fitted vertically keeps its width and takes the height of its lines. MinSize
// reads as PreferredSize: our sources have no separate minimum.
class ContentSizeFitter : public Component {
    PW_TYPE(ContentSizeFitter)
public:
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    static void Describe(TypeBuilder<ContentSizeFitter>& t);

    // Resizes the element now.
    void Fit();
};

} // namespace pw
