#pragma once

#include <string>
#include <string_view>

namespace pw {
class World;
}

namespace pw::game {

// The player's preferences beyond the volume, language and screen: each a number under a
// settings-store key of its own, shown on the settings screen and confirmed or cancelled with
// the other settings (see SettingsManager::ChangePreference).
namespace Preference {
// Factor on the bubbles' typing speed: the typing time is divided by it. 0.25 .. 4, default 1
// (the bubbles' own timing).
inline constexpr const char* TextSpeed = "TextSpeed";
// Factor on the font size of the bubbles and the UI texts: 0.85 .. 1.5, default 1 (the sizes
// the scenes give). Bubbles grow to fit their text inside their panel; other texts grow as far
// as their rectangles allow (TextSize puts it in force).
inline constexpr const char* TextSize = "TextSize";
inline constexpr float MinTextSize = 0.85f;
inline constexpr float MaxTextSize = 1.5f;
// 1: shakes, punches and elastic pops are damped to a gentle motion and panel pans take half
// the time (ReducedMotion); 0 (default): full motion.
inline constexpr const char* ReducedMotion = "ReducedMotion";
// 1: a step whose bubbles have finished typing moves on by itself after a reading time
// (AutoAdvance); 0 (default): the player moves on.
inline constexpr const char* AutoAdvance = "AutoAdvance";
// 1: after two failures a mini-game offers to skip itself (MiniGameAssist); 0: never. Default 1.
inline constexpr const char* MiniGameAssist = "MiniGameAssist";
// Volumes of the mixer's channels, 0..1 each, default 1, under the master "VolumeLevel": music
// (the synced layers and music), ambience, effects (page turns, clicks, sound effects) and
// voices (the bubbles'). ChannelVolumes puts them on the mixer.
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* AmbienceVolume = "AmbienceVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr const char* VoicesVolume = "VoicesVolume";

// The value used when the store holds none.
float DefaultOf(std::string_view key);
// Clamped into the range the key allows.
float Constrain(std::string_view key, float value);
} // namespace Preference

// The preference in force: the settings manager's (which may differ from the store while the
// settings screen is open), else the stored one, else the default.
float PlayerPreference(World& world, const std::string& key);

} // namespace pw::game
