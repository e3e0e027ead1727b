#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace pw::game {

// On a screen of rows (the settings card): the texts of the objects named CaptionName below it
// grow alike with the player's text size. Each would grow as far as its own rectangle lets it,
// so a long caption stayed smaller than its short neighbours; the group lets every one grow only
// as far as the one with the least room, in proportion to its font size.
class CaptionSizeGroup : public Component {
    PW_TYPE(CaptionSizeGroup)
public:
    // The name of the objects whose texts grow alike; default "Caption".
    std::string CaptionName = "Caption";

    static void Describe(TypeBuilder<CaptionSizeGroup>& t);

    void OnLateFrame() override;

private:
    // What the limits were worked out for: the text scale and the captions' texts.
    float _scale = -1.0f;
    std::vector<std::string> _texts;
};

} // namespace pw::game
