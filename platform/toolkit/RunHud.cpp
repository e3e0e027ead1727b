/*
 * Passes a level's requests on to the HUD parts that are set. It claims the single-instance slot
 * at creation and gives it up on destruction. Apart from the fader, whose alpha may move over
 * time, the parts are changed at once.
 */
#include "platform/toolkit/RunHud.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/UITweens.h"

namespace pw::toolkit {

PW_COMPONENT(RunHud, Component)

void RunHud::Describe(TypeBuilder<RunHud>& t) {
    t.Field("Fader", &RunHud::Fader)
        .Field("Countdown", &RunHud::Countdown)
        .Field("CountdownText", &RunHud::CountdownText)
        .Field("GameOverScreen", &RunHud::GameOverScreen)
        .Field("LevelText", &RunHud::LevelText);
    t.Method("SetGameOverScreen", &RunHud::SetGameOverScreen);
}

void RunHud::OnCreate() {
    ClaimInstance(*this);
}

void RunHud::OnDestroy() {
    ReleaseInstance(*this);
}

void RunHud::SetLevelName(const std::string& name) {
    if (LevelText) {
        LevelText->SetText(name);
    }
}

void RunHud::FaderOn(bool on, float duration) {
    Graphic* fader = Fader.Get();
    if (fader == nullptr) {
        return;
    }
    // Switched on even for a fade-out, as it may be inactive; afterwards it stays active but
    // see-through.
    fader->GetObject().SetActive(true);
    // Changes when the fade starts, so during a fade-out the fader no longer catches the pointer.
    fader->RaycastTarget = on;
    float alpha = on ? 1.0f : 0.0f;
    // A fade still running would go on writing the alpha, so it is ended first, for the instant
    // case too.
    GetWorld().Get<Tweens>().Kill(fader);
    if (duration <= 0.0f) {
        fader->SetAlpha(alpha);
        return;
    }
    uitween::FadeGraphic(*fader, alpha, duration);
}

void RunHud::SetCountdownActive(bool active) {
    if (Countdown) {
        Countdown->SetActive(active);
    }
}

void RunHud::SetCountdownText(const std::string& text) {
    if (CountdownText) {
        CountdownText->SetText(text);
    }
}

void RunHud::SetGameOverScreen(bool shown) {
    if (GameOverScreen) {
        GameOverScreen->SetActive(shown);
    }
}

Object* RunHud::FindChild(std::string_view path) const {
    return GetObject().Find(path);
}

} // namespace pw::toolkit
