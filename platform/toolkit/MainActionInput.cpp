/*
 * Polls the main action button each frame and passes its presses and releases on to the
 * characters. On a frame with either, Targets gathers the characters into a reused list, which is
 * turned into references before the first call goes out. Other frames stop early and gather
 * nothing.
 */
#include "platform/toolkit/MainActionInput.h"

#include "platform/input/Input.h"
#include "platform/toolkit/PlayableCharacter.h"
#include "platform/toolkit/RunLevel.h"

namespace pw::toolkit {

PW_COMPONENT(MainActionInput, Component)

void MainActionInput::Targets(std::vector<PlayableCharacter*>& out) {
    out.clear();
    if (RunLevel* level = RunLevel::Current()) {
        // The list is copied, so a character call that changes the level's own list does not
        // disturb this one.
        out = level->Characters();
        return;
    }
    for (PlayableCharacter* c : GetWorld().FindAll<PlayableCharacter>()) {
        if (c->IsActiveAndEnabled()) {
            out.push_back(c);
        }
    }
}

void MainActionInput::OnFrame() {
    auto& input = GetWorld().Get<Input>();
    bool down = input.NamedButtonDown("MainAction");
    bool up = input.NamedButtonUp("MainAction");
    if (!down && !up) {
        return;
    }
    Targets(_targets);
    // Characters are held by reference: a call may switch another character off.
    std::vector<Ref<Component>> refs;
    refs.reserve(_targets.size());
    for (PlayableCharacter* c : _targets) {
        refs.emplace_back(c);
    }
    for (const Ref<Component>& ref : refs) {
        // Empty when an earlier call destroyed this character; the cast holds because refs is
        // filled from PlayableCharacter pointers alone.
        auto* character = static_cast<PlayableCharacter*>(ref.Get());
        if (character == nullptr) {
            continue;
        }
        if (down) {
            character->MainActionStart();
        }
        // A press and release within one frame gives Start, then End.
        if (up) {
            character->MainActionEnd();
        }
    }
}

} // namespace pw::toolkit
