#pragma once

#include "platform/core/Component.h"
#include "platform/toolkit/SingleInstance.h"

#include <string>
#include <string_view>

namespace pw {
class Graphic;
class TextBase;
} // namespace pw

namespace pw::toolkit {

// The HUD of a runner level: the level name, a full-screen fader, the start countdown with its
// text and the game-over screen. Every part is optional; the calls skip what is not set. One per
// scene, reached as RunHud::Instance(); other overlays are found below it by path.
class RunHud : public Component, public SingleInstance<RunHud> {
    PW_TYPE(RunHud)
public:
    // A graphic over the whole screen, faded in and out; its colour's alpha is what moves.
    Ref<Graphic> Fader;
    Ref<Object> Countdown;
    Ref<TextBase> CountdownText;
    Ref<Object> GameOverScreen;
    Ref<TextBase> LevelText;

    static void Describe(TypeBuilder<RunHud>& t);

    void SetLevelName(const std::string& name);
    // Fades the fader to opaque (on) or see-through (off) over duration seconds; a duration of 0
    // or less sets it at once. The fader stops catching the pointer once it is off.
    void FaderOn(bool on, float duration);
    void SetCountdownActive(bool active);
    bool HasCountdownText() const { return static_cast<bool>(CountdownText); }
    void SetCountdownText(const std::string& text);
    void SetGameOverScreen(bool shown);
    // A descendant of the HUD's object by "Child/GrandChild" path, or nullptr.
    Object* FindChild(std::string_view path) const;

    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace pw::toolkit
