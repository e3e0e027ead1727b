/*
 * Translates SDL events into Raw records and appends them to _pending in arrival order. Mouse,
 * touch and key events share that queue, and an event that is filtered out returns before the
 * push. A window resize bypasses the queue and goes straight to SetScreenSize.
 */
#include "platform/input/Input.h"

#include <SDL2/SDL.h>

namespace pw {

void Input::FeedSdlEvent(const SDL_Event& event) {
    Raw raw;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return; // touches drive the pointer themselves
        }
        raw.What = Raw::Move;
        raw.Position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID ||
            (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)) {
            return;
        }
        raw.What = event.type == SDL_MOUSEBUTTONDOWN ? Raw::Press : Raw::Release;
        // For mouse buttons Id uses the same numbers as PointerButton: 0 for left, 1 for right.
        raw.Id = event.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
        raw.Position = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        raw.What = event.type == SDL_FINGERDOWN ? Raw::TouchBegin
                   : event.type == SDL_FINGERUP ? Raw::TouchEnd
                                                : Raw::TouchMove;
        raw.Id = static_cast<int>(event.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window, so 0.25 across a width of 1280
        // becomes pixel 320.
        raw.Position = {event.tfinger.x * static_cast<float>(_width),
                        event.tfinger.y * static_cast<float>(_height)};
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key keeps sending downs; only the first one is queued.
        if (event.key.repeat != 0) {
            return;
        }
        raw.What = event.type == SDL_KEYDOWN ? Raw::KeyPress : Raw::KeyRelease;
        raw.Key = SDL_GetKeyName(event.key.keysym.sym);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SetScreenSize(event.window.data1, event.window.data2);
        }
        return;
    default:
        return;
    }
    _pending.push_back(std::move(raw));
}

} // namespace pw
