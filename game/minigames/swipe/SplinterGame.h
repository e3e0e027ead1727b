#pragma once

#include "game/minigames/swipe/BasicCardData.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

#include <string>
#include <vector>

namespace pw {
class StateMachine;
}

namespace pw::game {

class UISwipeableViewBasic;

// The dating-card game ("Splinter" in the story). Profile cards lie in a stack; the player
// drags the top card right (like) or left (nope), or presses the like and nope buttons. Liking
// the match (profile 0) ends the game: after _waitBeforeContinueMessage seconds of real time
// "EndGameExternal" goes to the state machine on the game's own object. Until then each refill
// of the pool is smaller (4 cards, then 3, then three matches) so that only the match is left.
// The endless variant ignores the match and ends once more than half of a pool is swiped.
class SplinterGame : public Component {
    PW_TYPE(SplinterGame)
public:
    static constexpr const char* EndEvent = "EndGameExternal";

    // Liking the match does not end the game; it ends once more than half of a pool is swiped.
    bool _endlessGame = false;
    // Profile pictures; entry 0 is the match.
    std::vector<AssetRef<pw::Sprite>> _profileImages;
    // Profile texts (or their terms), in the order of the pictures.
    std::vector<std::string> _profileTexts;
    // The app's splash screen, and a message box hidden when it shows.
    Ref<Object> SplashScreen;
    Ref<Object> MessageBox;
    // Seconds of game time the splash screen stays; default 0.
    float _loadTimeSplashScreen = 0.0f;
    // Seconds of real time between the ending swipe and "EndGameExternal"; default 0.
    float _waitBeforeContinueMessage = 0.0f;
    Ref<UISwipeableViewBasic> swipeableView;
    // Raised on every swipe, on a nope, on a like (immediately, before the card has left).
    DesignerEvent OnSwipeEvent;
    DesignerEvent OnSwipeLeft;
    DesignerEvent OnSwipeRight;

    static void Describe(TypeBuilder<SplinterGame>& t);

    void OnClickLike();
    void OnClickNope();
    void LoadSplashScreen();
    void StopSplashScreen();
    void TestEvents();
    // Switches dragging of the stack's cards on or off.
    void UpdateUISwiper(bool state);
    // A card was released past the threshold or auto-swiped (state true: liked).
    void SwipeCard(int id, bool state);
    // Started by every card that receives content: dragging is on again a moment later.
    Routine ActivateSwipe();
    // Does nothing.
    void AutoSwipe() {}

    // Builds a new pool of `length` cards (0: three match cards) into the current pool.
    void CreatePool(int length);

    int Score() const { return _score; }
    int Round() const { return _round; }
    bool FoundMatch() const { return _foundMatch; }
    const std::vector<BasicCardData>& CardData() const { return _cardData; }

    void OnFirstFrame() override;

private:
    std::string Label() const;
    Routine EndGame();

    int _score = 0;
    int _round = 0;
    bool _foundMatch = false;
    Ref<StateMachine> _externalStateMachine;
    std::vector<BasicCardData> _cardData;
};

} // namespace pw::game
