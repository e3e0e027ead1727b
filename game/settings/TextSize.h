#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Puts the player's "TextSize" preference in force each frame as the fonts' text scale
// (Fonts::SetTextScale): every text grows or shrinks with it, within its rectangle, and the
// bubbles make room for it (DialogueBehaviour). Lives with the scene-surviving managers.
class TextSize : public Component {
    PW_TYPE(TextSize)
public:
    static void Describe(TypeBuilder<TextSize>&) {}

    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

private:
    void Apply();
};

} // namespace pw::game
