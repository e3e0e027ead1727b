/*
 * Shows faces at random windows, clears them when they are whacked, and declares a win once the
 * tween "PeeId" is no longer active. InitGame starts one wait that ends in one face; WhackWindow
 * empties the window and schedules ResetTimer, which starts the next wait. Free faces and free
 * windows sit in two bags, while _currentBag holds the face shown at a window, or -1. _isRunning
 * permits the next face, and IsWinState ends the cycle.
 */
#include "game/minigames/peeing/PeeingGame.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <string>

namespace pw::game {

PW_COMPONENT(PeeingGame, Component)

namespace {
// A uniform position from 0 to count - 2 (0 for a single element): the element added last is
// not picked while there are others.
int PickPosition(const std::vector<int>& bag) {
    int count = static_cast<int>(bag.size());
    // Range leaves out its upper end. With four entries the call is Range(0, 3), giving 0 to 2, so
    // a window just whacked, now at position 3, cannot open in the next turn. In the same way the
    // last index of a freshly filled bag is not picked first.
    return count <= 1 ? 0 : Random::Range(0, count - 1);
}

// Erasing keeps the order of the rest, which PickPosition relies on: the newest entry must stay
// last. An absent value changes nothing.
void RemoveValue(std::vector<int>& bag, int value) {
    auto it = std::find(bag.begin(), bag.end(), value);
    if (it != bag.end()) {
        bag.erase(it);
    }
}
} // namespace

void PeeingGame::Describe(TypeBuilder<PeeingGame>& t) {
    t.Field("EmptyWindowSprite", &PeeingGame::EmptyWindowSprite)
        .Field("WindowImages", &PeeingGame::WindowImages)
        .Field("BlockedWindowRenderers", &PeeingGame::BlockedWindowRenderers)
        .Field("WindowRenderers", &PeeingGame::WindowRenderers)
        .Field("WindowSignifiers", &PeeingGame::WindowSignifiers)
        .Field("MinTimeForNextWindow", &PeeingGame::MinTimeForNextWindow)
        .Field("MaxTimeForNextWindow", &PeeingGame::MaxTimeForNextWindow)
        .Field("ResetDurationAfterClick", &PeeingGame::ResetDurationAfterClick)
        .Field("IsWinState", &PeeingGame::IsWinState)
        .Field("PeeStateMachine", &PeeingGame::PeeStateMachine)
        .As(FieldRole::SendsFixedEvent("StartExternal"));
    t.Method("WhackWindow", &PeeingGame::WhackWindow)
        .Method("WinGame", &PeeingGame::WinGame)
        .Method("ResetTimer", &PeeingGame::ResetTimer)
        .Method("InitGame", &PeeingGame::InitGame);
}

void PeeingGame::OnFirstFrame() {
    InitGame();
}

void PeeingGame::InitGame() {
    _isRunning = true;
    _randomBag.clear();
    for (int i = 0; i < static_cast<int>(WindowImages.size()); ++i) {
        _randomBag.push_back(i);
    }
    _windowBag.clear();
    // Window numbers index _currentBag, so renderers beyond WindowCount get none. With fewer
    // renderers the game logs the error below and runs on those present.
    for (int i = 0; i < static_cast<int>(WindowRenderers.size()) && i < WindowCount; ++i) {
        _windowBag.push_back(i);
    }
    _currentBag.fill(-1);
    if (WindowImages.size() < static_cast<std::size_t>(WindowCount) ||
        WindowRenderers.size() != static_cast<std::size_t>(WindowCount)) {
        Log::Error("PeeingGame on '" + GetObject().Path() +
                   "': needs at least 4 WindowImages and exactly 4 WindowRenderers");
    }
    StartRoutine(FaceRoutine());
}

Routine PeeingGame::FaceRoutine() {
    if (!_isRunning) {
        co_return;
    }
    // The game may be won during this wait, which is why ShowRandomFace tests _isRunning again.
    co_await WaitSeconds(Random::Range(MinTimeForNextWindow, MaxTimeForNextWindow));
    ShowRandomFace();
    _isRunning = false;
}

void PeeingGame::ShowRandomFace() {
    if (_windowBag.empty() || _randomBag.empty() || !_isRunning) {
        return;
    }
    int face = _randomBag[static_cast<std::size_t>(PickPosition(_randomBag))];
    int window = _windowBag[static_cast<std::size_t>(PickPosition(_windowBag))];
    int& current = _currentBag[static_cast<std::size_t>(window)];
    // A window showing a face is out of _windowBag, so a picked one normally holds -1; a face
    // found here goes back to its bag and is not lost.
    if (current != -1) {
        _randomBag.push_back(current);
    }
    RemoveValue(_windowBag, window);
    RemoveValue(_randomBag, face);
    current = face;
    _emptyWindows = false;

    if (SpriteRenderer* renderer = WindowRenderer(window)) {
        // InitGame filled the face bag from the size of WindowImages, so that list must not shrink
        // while the game runs.
        renderer->Sprite = WindowImages[static_cast<std::size_t>(face)];
    }
    if (SpriteRenderer* cover = Cover(window)) {
        cover->SetEnabled(false);
    }
    if (Object* hint = Signifier(window)) {
        hint->SetActive(true);
    }
}

void PeeingGame::WhackWindow(int index) {
    if (index < 0 || index >= WindowCount) {
        Log::Error("PeeingGame on '" + GetObject().Path() + "': window index " + std::to_string(index) +
                   " is out of range 0 to 3");
        return;
    }
    int& current = _currentBag[static_cast<std::size_t>(index)];
    // An empty window ends here, so a second click sends no event and starts no second timer, and
    // OnFrame can pass every index.
    if (current == -1) {
        return;
    }
    if (SpriteRenderer* renderer = WindowRenderer(index)) {
        renderer->Sprite = EmptyWindowSprite;
    }
    if (SpriteRenderer* cover = Cover(index)) {
        cover->SetEnabled(true);
    }
    if (Object* hint = Signifier(index)) {
        hint->SetActive(false);
    }
    // The face goes back before current, a reference into _currentBag, is overwritten with -1; the
    // all_of test below needs the new value.
    _randomBag.push_back(current);
    _windowBag.push_back(index);
    current = -1;
    // The string is the name registered in Describe, so a rename has to change both.
    CallLater("ResetTimer", ResetDurationAfterClick);
    _emptyWindows = std::all_of(_currentBag.begin(), _currentBag.end(), [](int face) { return face == -1; });
    SendEventTo(PeeStateMachine, "StartExternal", *this, "PeeStateMachine");
}

void PeeingGame::ResetTimer() {
    // The whacks made by OnFrame on winning schedule this call too. It arrives after IsWinState is
    // set, and without this test a face could appear after the win.
    if (IsWinState) {
        return;
    }
    _isRunning = true;
    StartRoutine(FaceRoutine());
}

void PeeingGame::OnFrame() {
    // The tween's life sets the length of the game. It has to be active by the first OnFrame,
    // since a frame without it wins at once.
    if (IsWinState || GetWorld().Get<Tweens>().IsActive("PeeId")) {
        return;
    }
    for (int i = 0; i < WindowCount; ++i) {
        WhackWindow(i);
    }
    WinGame();
    Log::Info("It is done");
}

void PeeingGame::WinGame() {
    Log::Info("winning?");
    IsWinState = true;
    // A routine still waiting at this point wakes up and shows nothing.
    _isRunning = false;
}

// A short list or an unset entry gives null, which callers skip, so the other parts of the window
// still change. Only the upper end is tested: an index comes from _windowBag or has passed the
// range check in WhackWindow.
SpriteRenderer* PeeingGame::WindowRenderer(int index) {
    SpriteRenderer* r = index < static_cast<int>(WindowRenderers.size())
                            ? WindowRenderers[static_cast<std::size_t>(index)].Get()
                            : nullptr;
    if (r == nullptr) {
        Report("WindowRenderers", index);
    }
    return r;
}

SpriteRenderer* PeeingGame::Cover(int index) {
    SpriteRenderer* r = index < static_cast<int>(BlockedWindowRenderers.size())
                            ? BlockedWindowRenderers[static_cast<std::size_t>(index)].Get()
                            : nullptr;
    if (r == nullptr) {
        Report("BlockedWindowRenderers", index);
    }
    return r;
}

Object* PeeingGame::Signifier(int index) {
    Object* o = index < static_cast<int>(WindowSignifiers.size())
                    ? WindowSignifiers[static_cast<std::size_t>(index)].Get()
                    : nullptr;
    if (o == nullptr) {
        Report("WindowSignifiers", index);
    }
    return o;
}

// One flag serves all three lists, so only the first missing entry is logged.
void PeeingGame::Report(const char* field, int index) {
    if (!_reported) {
        Log::Error("PeeingGame on '" + GetObject().Path() + "': " + field + " has no entry for window " +
                   std::to_string(index));
        _reported = true;
    }
}

} // namespace pw::game
