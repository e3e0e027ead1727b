#pragma once

#include "platform/core/GenericType.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

#include <string>

namespace pw::game {

class SplinterGame;

// One profile of the dating-card game.
struct BasicCardData {
    // 0 marks the match.
    int id = 0;
    Ref<SplinterGame> controller;
    // Not read by the game.
    pw::Color color = pw::Color::White();
    AssetRef<pw::Sprite> image;
    // The profile text, or the term of its translation when the card's text is localised.
    std::string text;
};
PW_TYPE_ARG(BasicCardData)

} // namespace pw::game
