/*
 * Gives each preference key its default and its allowed range, and looks up the value in force.
 */
#include "game/settings/PlayerPreferences.h"

#include "game/settings/SettingsManager.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace pw::game {

float Preference::DefaultOf(std::string_view key) {
    return key == AutoAdvance || key == ReducedMotion ? 0.0f : 1.0f;
}

float Preference::Constrain(std::string_view key, float value) {
    // Clamping would let a NaN through, so values that aren't finite become the default first.
    if (!std::isfinite(value)) {
        return DefaultOf(key);
    }
    if (key == TextSpeed) {
        return std::clamp(value, 0.25f, 4.0f);
    }
    if (key == TextSize) {
        return std::clamp(value, MinTextSize, MaxTextSize);
    }
    if (key == MiniGameAssist || key == AutoAdvance || key == ReducedMotion) {
        // Switches are stored as floats: 0.5 and above count as on, so 0.7 becomes 1.
        return value >= 0.5f ? 1.0f : 0.0f;
    }
    if (key == MusicVolume || key == AmbienceVolume || key == EffectsVolume || key == VoicesVolume) {
        return std::clamp(value, 0.0f, 1.0f);
    }
    return value;
}

float PlayerPreference(World& world, const std::string& key) {
    // A manager living in another world is passed over, since its pending values belong to that
    // world's store.
    if (SettingsManager* manager = SettingsManager::Instance();
        manager != nullptr && &manager->GetWorld() == &world) {
        return manager->GetPreference(key);
    }
    const SettingsStore& store = world.Settings();
    return store.HasKey(key) ? Preference::Constrain(key, store.GetFloat(key)) : Preference::DefaultOf(key);
}

} // namespace pw::game
