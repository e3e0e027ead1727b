#pragma once

// The traces the chapters' plays give, in order (game events, machine events and scene loads as
// TraceOf reads them): each chapter's playthrough test checks its own, and the keyboard-only and
// gamepad-only plays of the same chapter check the same one.

#include <string>
#include <vector>

namespace pw::e2e {

// Chapter 3: the phone chat and the dating cards, for a returning player.
inline std::vector<std::string> Chapter3Trace() {
    return {
        "scene-loaded: MainMenu",
        "scene-loaded: Chapter3",
        "game-event: ChapterLoaded",
        // Four steps of the chat, each offering its options, then its end.
        "machine-event: Chat: StartExternal",
        "machine-event: Chat: StartExternal",
        "machine-event: Chat: StartExternal",
        "machine-event: Chat: StartExternal",
        "machine-event: Chat: EndGameExternal",
        "machine-event: Chapter3: ChatDone",
        // The dating cards end when the match is liked.
        "machine-event: Splinter: EndGameExternal",
        "machine-event: Chapter3: SplinterDone",
        // On to the next chapter.
        "game-event: IsLoading",
        "scene-loaded: Chapter4",
    };
}

// Chapter 4: the scratch card counts the time the card is rubbed; 3 seconds end it.
inline std::vector<std::string> Chapter4Trace() {
    return {
        "scene-loaded: MainMenu",
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter4",
        "game-event: ChapterLoaded",
        "machine-event: Chapter4: At1",
        "machine-event: Chapter4: EndGameExternal",
        // The game manager switches to the chapter after it.
        "game-event: IsLoading",
        "scene-loaded: Chapter5",
    };
}

// Chapter 5: the lipstick used up on the lips (the story moves on by itself), the picture saved.
inline std::vector<std::string> Chapter5Trace() {
    return {
        "scene-loaded: MainMenu",
        "game-event: ChapterClicked",
        "game-event: LoadChapter",
        "scene-loaded: Chapter5",
        "game-event: ChapterLoaded",
        "machine-event: Chapter5: At1",
        // The lipstick is used up: the hand moves away and the story goes one step on.
        "machine-event: Chapter5: At2",
        "machine-event: Chapter5: Saved",
        "game-event: IsLoading",
        "scene-loaded: Chapter6",
    };
}

// Chapter 6: the car game, two levels of hearts on the road, the car driving off, the lake.
inline std::vector<std::string> Chapter6Trace() {
    return {
        "scene-loaded: MainMenu",
        "game-event: ChapterClicked",
        "scene-loaded: Chapter6",
        "game-event: ChapterLoaded",
        "machine-event: Chapter6: At1",
        // Each won level moves the story on by itself: two hearts, then three more.
        "machine-event: Chapter6: At2",
        "machine-event: Chapter6: At3",
        // The car drives off, the lake, then the next chapter.
        "game-event: IsLoading",
        "scene-loaded: Chapter7",
    };
}

// Chapter 7: the faces shut while the dog pees, the television off, the record spun, the clock's
// hand turned, the photo liked.
inline std::vector<std::string> Chapter7Trace() {
    return {
        "game-event: ChapterClicked",
        "scene-loaded: Chapter7",
        "game-event: ChapterLoaded",
        // The peeing game: every shut window tells the pee machine; the win when the peeing ends.
        "machine-event: Pee: StartPeeing",
        "machine-event: Pee: StartExternal",
        "machine-event: Pee: StartExternal",
        "machine-event: Pee: PeeDone",
        "machine-event: Chapter7: PeeDone",
        "machine-event: Chapter7: At1",
        "machine-event: Chapter7: TvOff",
        "machine-event: Chapter7: At2",
        "machine-event: Chapter7: OptionSelect2", // the record spun round
        "machine-event: Chapter7: At3",
        "machine-event: Chapter7: EndGameExternal", // the clock's hand turned
        "machine-event: Chapter7: At4",
        "machine-event: Chapter7: Liked",
        "game-event: IsLoading",
        "scene-loaded: Chapter7b",
    };
}

// Chapter 7b: the friend carried to bed, the sun pulled down, the tears wiped, the hat and the
// scarf put on.
inline std::vector<std::string> Chapter7bTrace() {
    return {
        "game-event: ChapterClicked",
        "scene-loaded: Chapter7b",
        "game-event: ChapterLoaded",
        "machine-event: Chapter7b: InBed", // the trigger under the bed
        "machine-event: Chapter7b: At1",
        "machine-event: Chapter7b: EndGameExternal", // the sun went down
        "machine-event: Chapter7b: At2",
        "machine-event: Chapter7b: EndGameExternal", // the tears were wiped
        "machine-event: Chapter7b: At3",
        "machine-event: Chapter7b: HatOn",
        "machine-event: Chapter7b: ScarfOn",
        "machine-event: Chapter7b: At4",
        "game-event: IsLoading",
        "scene-loaded: Chapter8",
    };
}

// Chapter 8: the flappy flight (flaps, a crash, a restart, a second crash), then the skip or
// "Land" back to the story, which ends the chapter in the next one.
inline std::vector<std::string> Chapter8Trace() {
    return {
        "scene-loaded: MainMenu",
        "scene-loaded: Chapter8",
        "game-event: ChapterLoaded",
        "machine-event: Chapter8: At1",
        // The flight: placed, started, flapped.
        "toolkit-event: PlayableCharactersInstantiated",
        "toolkit-event: GameStart",
        "toolkit-event: Jump",
        "toolkit-event: Jump",
        // Again: the level is reset and started anew.
        "toolkit-event: PlayableCharactersInstantiated",
        "toolkit-event: GameStart",
        "toolkit-event: Jump",
        // After the second crash the mini-game help offers a skip; skipping ends the game as
        // landing does: the story goes on and the chapter ends in the next one.
        "machine-event: Chapter8: EndGameExternal",
        "game-event: IsLoading",
        "scene-loaded: Chapter9",
    };
}

// Chapter 9 up to the beach: the swim (the zones zoom the camera, start the coral tunnel and slow
// the world to a stop at the anchor). On the beach the puppet is thrown at the crab, and the
// story goes back to the menu.
inline std::vector<std::string> Chapter9SwimTrace() {
    return {
        "scene-loaded: Chapter9",
        "game-event: ChapterLoaded",
        "machine-event: Chapter9: At1",
        "toolkit-event: PlayableCharactersInstantiated",
        "toolkit-event: GameStart",
        // The zones, in the order the swimmer meets them.
        "machine-event: Chapter9: ZoomOut",
        "machine-event: Chapter9: Tunnel",
        "machine-event: Chapter9: SwimEnded",
    };
}

// A trace with entries added after it.
inline std::vector<std::string> Then(std::vector<std::string> trace, const std::vector<std::string>& more) {
    trace.insert(trace.end(), more.begin(), more.end());
    return trace;
}

} // namespace pw::e2e
