/*
 * Runs the card-swiping game: it builds shuffled pools of profiles, hands them to the swipe view
 * and counts the swipes reported to SwipeCard. When one card of a pool is left, SwipeCard builds
 * the next pool, whose length depends on the mode, the round and whether the match was found. The
 * game ends through the EndGame routine, started by a right swipe on the match or, in endless
 * mode, by the number of swipes. The like and nope buttons only ask the view to swipe.
 */
#include "game/minigames/swipe/SplinterGame.h"

#include "game/minigames/swipe/UISwipeableViewBasic.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fsm/StateMachine.h"

#include <algorithm>
#include <utility>

namespace pw::game {

PW_COMPONENT(SplinterGame, Component)

void SplinterGame::Describe(TypeBuilder<SplinterGame>& t) {
    t.Field("_endlessGame", &SplinterGame::_endlessGame)
        .Field("_profileImages", &SplinterGame::_profileImages)
        .Field("_profileTexts", &SplinterGame::_profileTexts)
        .Field("SplashScreen", &SplinterGame::SplashScreen)
        .Field("MessageBox", &SplinterGame::MessageBox)
        .Field("_loadTimeSplashScreen", &SplinterGame::_loadTimeSplashScreen)
        .Field("_waitBeforeContinueMessage", &SplinterGame::_waitBeforeContinueMessage)
        .Field("swipeableView", &SplinterGame::swipeableView)
        .Field("OnSwipeEvent", &SplinterGame::OnSwipeEvent)
        .Field("OnSwipeLeft", &SplinterGame::OnSwipeLeft)
        .Field("OnSwipeRight", &SplinterGame::OnSwipeRight);
    t.Method("OnClickLike", &SplinterGame::OnClickLike)
        .Method("OnClickNope", &SplinterGame::OnClickNope)
        .Method("LoadSplashScreen", &SplinterGame::LoadSplashScreen)
        .Method("StopSplashScreen", &SplinterGame::StopSplashScreen)
        .Method("TestEvents", &SplinterGame::TestEvents)
        .Method("UpdateUISwiper", &SplinterGame::UpdateUISwiper)
        .Method("SwipeCard", &SplinterGame::SwipeCard)
        .Method("AutoSwipe", &SplinterGame::AutoSwipe);
}

std::string SplinterGame::Label() const {
    return "SplinterGame on '" + GetObject().Path() + "'";
}

void SplinterGame::OnFirstFrame() {
    _externalStateMachine = Ref<StateMachine>(Get<StateMachine>());
    if (!_externalStateMachine) {
        Log::Error(Label() +
                   ": no StateMachine on the same object; the game cannot send \"EndGameExternal\"");
    }
    // The first pool has room for all profiles; the later ones are sized by SwipeCard.
    CreatePool(static_cast<int>(_profileImages.size()));
    if (UISwipeableViewBasic* view = swipeableView.Get()) {
        view->UpdateData(_cardData);
    } else {
        Log::Error(Label() + ": swipeableView is not set; no cards to swipe");
    }
}

// Rebuilds _cardData from nothing. Card 0 with profile 0, the match, is in each pool that is
// built; the other places are filled by drawing profiles without repeats. With 6 pictures and a
// length of 4, the pool is the match plus three of profiles 1 to 5. Without pictures the pool
// stays empty.
void SplinterGame::CreatePool(int length) {
    _cardData.clear();
    const int pictures = static_cast<int>(_profileImages.size());
    if (pictures == 0) {
        Log::Error(Label() + ": _profileImages is empty; the pool stays empty");
        return;
    }
    // The id is the card's number within the pool, not its profile: a card with id 2 may show
    // profile 5. Only for the match are both 0. A profile without a text entry keeps an empty
    // text.
    auto card = [this](int id, int profile) {
        BasicCardData data;
        data.id = id;
        data.controller = Ref<SplinterGame>(this);
        data.image = _profileImages[static_cast<std::size_t>(profile)];
        if (profile < static_cast<int>(_profileTexts.size())) {
            data.text = _profileTexts[static_cast<std::size_t>(profile)];
        }
        return data;
    };
    std::vector<int> candidates;
    for (int i = 1; i < pictures; ++i) {
        candidates.push_back(i);
    }
    _cardData.push_back(card(0, 0));
    // Length 0 gives three copies of the match, so a right swipe on whichever card finds it. They
    // are alike, so the shuffle is skipped.
    if (length == 0) {
        _cardData.push_back(card(0, 0));
        _cardData.push_back(card(0, 0));
        return;
    }
    // A pool longer than the profiles there are holds each profile once.
    for (int i = 1; i < length && !candidates.empty(); ++i) {
        const int position = Random::Range(0, static_cast<int>(candidates.size()));
        _cardData.push_back(card(i, candidates[static_cast<std::size_t>(position)]));
        // Taking the drawn profile out keeps it from coming up twice in one pool.
        candidates.erase(candidates.begin() + position);
    }
    // Shuffles by giving each card a random key and sorting on it. Without this the match, added
    // first, would be the first card of each pool.
    std::vector<std::pair<float, BasicCardData>> keyed;
    keyed.reserve(_cardData.size());
    for (BasicCardData& data : _cardData) {
        keyed.emplace_back(Random::Value(), std::move(data));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BasicCardData> shuffled;
    shuffled.reserve(keyed.size());
    for (auto& entry : keyed) {
        shuffled.push_back(std::move(entry.second));
    }
    _cardData = std::move(shuffled);
}

// Takes the result of one swipe; state is true for right. _score rises on both sides, so it counts
// the cards swiped from the current pool, not the likes.
void SplinterGame::SwipeCard(int id, bool state) {
    // Blocks further dragging before the events go out; UpdateUISwiper(true) has to lift this
    // again.
    UpdateUISwiper(false);
    OnSwipeEvent.Raise();
    if (state) {
        OnSwipeRight.Raise();
        ++_score;
        // _foundMatch is never cleared here, so this branch starts the ending once at most. In
        // endless mode the match has no special effect.
        if (id == 0 && !_foundMatch && !_endlessGame) {
            _foundMatch = true;
            StartRoutine(EndGame());
        }
    } else {
        OnSwipeLeft.Raise();
        ++_score;
    }
    const int size = static_cast<int>(_cardData.size());
    // Integer division: with 6 cards the limit is 3, so the fourth swipe is the first to pass;
    // with 5 cards it is 2, so the third is. This must stand before the block below, which sets
    // _score back to 0.
    if (_endlessGame && _score > size / 2) {
        StartRoutine(EndGame());
    }
    // True while one card is still unswiped: a pool of 4 is replaced after the third swipe.
    if (size == _score + 1) {
        _score = 0;
        int length = 0;
        // Endless mode keeps the pool's size. Otherwise, until the match is liked, the pools
        // shrink: all profiles, then 4, then 3, and from then on length 0, which offers nothing
        // but the match. Once it is found, the pools are full-sized again.
        if (_endlessGame) {
            length = size;
        } else if (_foundMatch) {
            length = static_cast<int>(_profileImages.size());
        } else if (_round == 0) {
            length = 4;
        } else if (_round == 1) {
            length = 3;
        }
        // Raised only after the length is chosen, so the first replacement still sees round 0.
        ++_round;
        CreatePool(length);
        if (UISwipeableViewBasic* view = swipeableView.Get()) {
            view->RefreshData(_cardData);
        }
    }
}

// Does nothing when the view is not set or its object has no UISwiper.
void SplinterGame::UpdateUISwiper(bool state) {
    UISwipeableViewBasic* view = swipeableView.Get();
    UISwiper* swiper = view != nullptr ? view->GetObject().Get<UISwiper>() : nullptr;
    if (swiper != nullptr) {
        swiper->CanSwipe = state;
    }
}

Routine SplinterGame::ActivateSwipe() {
    UpdateUISwiper(true);
    co_await WaitSeconds(0.01);
}

Routine SplinterGame::EndGame() {
    // Waits in real time rather than game time. The state machine is looked up after the wait, so
    // one that has gone by then is skipped.
    co_await WaitRealSeconds(_waitBeforeContinueMessage);
    if (StateMachine* machine = _externalStateMachine.Get()) {
        machine->SendEvent(EndEvent);
    }
}

void SplinterGame::OnClickLike() {
    UISwipeableViewBasic* view = swipeableView.Get();
    // A press while a card is already flying off is ignored, so quick presses do not swipe several
    // cards.
    if (view != nullptr && !view->IsAutoSwiping()) {
        view->AutoSwipe(SwipeDirection::Right);
    }
}

void SplinterGame::OnClickNope() {
    UISwipeableViewBasic* view = swipeableView.Get();
    if (view != nullptr && !view->IsAutoSwiping()) {
        view->AutoSwipe(SwipeDirection::Left);
    }
}

void SplinterGame::LoadSplashScreen() {
    // The message box is hidden here and StopSplashScreen does not bring it back.
    if (Object* box = MessageBox.Get()) {
        box->SetActive(false);
    }
    if (Object* splash = SplashScreen.Get()) {
        splash->SetActive(true);
    }
    CallLater("StopSplashScreen", _loadTimeSplashScreen);
}

void SplinterGame::StopSplashScreen() {
    if (Object* splash = SplashScreen.Get()) {
        splash->SetActive(false);
    }
}

void SplinterGame::TestEvents() {
    Log::Info("Splinter called from event");
}

} // namespace pw::game
