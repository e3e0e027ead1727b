/*
 * Gives blinking animations a random start offset from tables of state names. OnStateEnter holds
 * the shared logic and asks the virtual Rows for the table, so a new group of figures needs only a
 * table and a small subclass.
 */
#include "game/effects/BlinkingOffset.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"

namespace pw::game {

PW_COMPONENT(BlinkingOffset, Component)
PW_COMPONENT(BlinkingOffsetClique, BlinkingOffset)
PW_COMPONENT(BlinkingOffsetPartyGroup, BlinkingOffset)
PW_COMPONENT(BlinkingOffsetToiletQueue, BlinkingOffset)
PW_COMPONENT(BlinkingOffsetWineEyes, BlinkingOffset)
PW_COMPONENT(LoopOffset, BlinkingOffset)

namespace {

// The names must match the animator's own states and parameters exactly, because they are compared
// and passed on as text.
constexpr BlinkingOffset::Row kClique[] = {
    {"Clique_Guy01_Eyes.Clique_Guy01_Eyes", "Clique_Guy01_Eyes.Clique_Guy01_EyesLoop", "OffsetEyesGuy01",
     0.8f},
    {"Clique_Guy02_Eyes.Clique_Guy02_Eyes", "Clique_Guy02_Eyes.Clique_Guy02_EyesLoop", "OffsetEyesGuy02",
     0.8f},
};

constexpr BlinkingOffset::Row kPartyGroup[] = {
    {"Eyes_Girl01.Anim_Eyes_Girl01", "Eyes_Girl01.Anim_Eyes_Girl01Loop", "OffsetEyesGirl01", 0.5f},
    {"Eyes_Girl02.Anim_Eyes_Girl02", "Eyes_Girl02.Anim_Eyes_Girl02Loop", "OffsetEyesGirl02", 0.8f},
    {"Eyes_Guy.Anim_Eyes_Guy", "Eyes_Guy.Anim_Eyes_GuyLoop", "OffsetEyesGuy", 0.8f},
};

constexpr BlinkingOffset::Row kToiletQueue[] = {
    {"02Eyes", "02EyesLoop", "02EyesOffset", 0.8f},
    {"03Eyes", "03EyesLoop", "03EyesOffset", 0.8f},
    {"04Eyes", "04EyesLoop", "04EyesOffset", 0.8f},
};

constexpr BlinkingOffset::Row kWineEyes[] = {
    {"Wine_Panel03_MonsterEyes_Watch", "Wine_Panel03_MonsterEyes_WatchLoop", "OffsetMonsterEyesWatch", 0.6f},
    {"Wine_Panel03_MonsterEyes", "Wine_Panel03_MonsterEyesLoop", "OffsetMonsterEyes", 0.6f},
};

constexpr BlinkingOffset::Row kLoop[] = {
    {"Loop", "Loop_", "Offset", 0.5f},
};

} // namespace

void BlinkingOffset::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    for (const Row& row : Rows()) {
        // Either state of the pair triggers a new draw, so entering the loop after the first state
        // replaces the earlier offset. For example, entering 02EyesLoop sets 02EyesOffset to a new
        // value from 0 to 0.8.
        if (state.IsName(row.State) || state.IsName(row.LoopState)) {
            animator.SetFloat(row.Parameter, Random::Range(0.0f, row.Maximum));
        }
    }
}

std::span<const BlinkingOffset::Row> BlinkingOffsetClique::Rows() const {
    // The returned span only points at the table, which is valid because the array has static
    // storage; a table local to the function would be gone on return.
    return kClique;
}
std::span<const BlinkingOffset::Row> BlinkingOffsetPartyGroup::Rows() const {
    return kPartyGroup;
}
std::span<const BlinkingOffset::Row> BlinkingOffsetToiletQueue::Rows() const {
    return kToiletQueue;
}
std::span<const BlinkingOffset::Row> BlinkingOffsetWineEyes::Rows() const {
    return kWineEyes;
}
std::span<const BlinkingOffset::Row> LoopOffset::Rows() const {
    return kLoop;
}

} // namespace pw::game
