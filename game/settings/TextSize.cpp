/*
 * Pulls the text-size preference anew on enable and on each frame, so a changed preference reaches
 * the fonts without any notification.
 */
#include "game/settings/TextSize.h"

#include "game/settings/PlayerPreferences.h"
#include "platform/core/World.h"
#include "platform/ui/Fonts.h"

namespace pw::game {

PW_COMPONENT(TextSize, Component)

void TextSize::Apply() {
    World& world = GetWorld();
    world.Get<Fonts>().SetTextScale(PlayerPreference(world, Preference::TextSize));
}

} // namespace pw::game
