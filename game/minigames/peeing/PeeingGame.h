#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <array>
#include <vector>

namespace pw::game {

// The peeing game: while the character pees (a tween with the id "PeeId" run by the scene's
// pee state machine), faces show up one at a time in four windows, and the player taps a window
// to shut it. Each shut window sends "StartExternal" to PeeStateMachine and, after
// ResetDurationAfterClick and a random delay, brings the next face. Once no "PeeId" tween is
// active any more, every window still showing a face is shut and the game is won.
class PeeingGame : public Component {
    PW_TYPE(PeeingGame)
public:
    static constexpr int WindowCount = 4;

    // Picture of an empty window.
    AssetRef<Sprite> EmptyWindowSprite;
    // The faces; at least four.
    std::vector<AssetRef<Sprite>> WindowImages;
    // Per window: the cover shown while it is shut.
    std::vector<Ref<SpriteRenderer>> BlockedWindowRenderers;
    // Per window: the renderer that shows the face or the empty window.
    std::vector<Ref<SpriteRenderer>> WindowRenderers;
    // Per window: a hint shown while a face is there.
    std::vector<Ref<Object>> WindowSignifiers;
    // Seconds: range of the random delay before a face shows up; defaults 1 and 3.
    float MinTimeForNextWindow = 1.0f;
    float MaxTimeForNextWindow = 3.0f;
    // Seconds after a tap before the next face is scheduled; default 1.
    float ResetDurationAfterClick = 1.0f;
    // The game is won.
    bool IsWinState = false;
    // Receives "StartExternal" for every shut window.
    Ref<StateMachine> PeeStateMachine;

    static void Describe(TypeBuilder<PeeingGame>& t);

    // Shuts window index when it shows a face; otherwise nothing happens.
    void WhackWindow(int index);
    void WinGame();
    // Starts the next face routine unless the game is won ("ResetTimer", after a tap).
    void ResetTimer();
    // Sets the game up and starts the first face routine (on the first frame).
    void InitGame();

    const std::vector<int>& RandomBag() const { return _randomBag; }
    const std::vector<int>& WindowBag() const { return _windowBag; }
    const std::array<int, WindowCount>& CurrentBag() const { return _currentBag; }
    bool IsRunning() const { return _isRunning; }
    bool EmptyWindows() const { return _emptyWindows; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine FaceRoutine();
    void ShowRandomFace();
    // The window's renderer, cover and hint, each reported once when missing.
    SpriteRenderer* WindowRenderer(int index);
    SpriteRenderer* Cover(int index);
    Object* Signifier(int index);
    void Report(const char* field, int index);

    std::vector<int> _randomBag;
    std::vector<int> _windowBag;
    std::array<int, WindowCount> _currentBag{-1, -1, -1, -1};
    bool _isRunning = false;
    bool _emptyWindows = true;
    bool _reported = false;
};

} // namespace pw::game
