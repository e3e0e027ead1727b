/*
 * Turns SDL events into Raw records appended to _pending, and keeps the list of open gamepads. In
 * FeedSdlEvent a case that breaks out of the switch queues its record, while one that returns
 * queues nothing. Pads being opened or closed and window size changes take effect at once, ahead
 * of any records still waiting in the queue. The pad list _pads and the stick position _rawStick
 * outlive a single event and are shared with ClosePad.
 */
#include "platform/core/Log.h"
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
        // SDL also sends mouse events made up from touches; letting them through would make one
        // tap press twice, as a touch and as a button.
        if (event.button.which == SDL_TOUCH_MOUSEID ||
            (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)) {
            return;
        }
        raw.What = event.type == SDL_MOUSEBUTTONDOWN ? Raw::Press : Raw::Release;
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
        // SDL gives finger positions as fractions of the window, so x = 0.25 on a screen 800 wide
        // becomes 200, the same pixel units as the mouse.
        raw.Position = {event.tfinger.x * static_cast<float>(ScreenWidth()),
                        event.tfinger.y * static_cast<float>(ScreenHeight())};
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key repeats its key-down event; dropping the repeats leaves one KeyPress per
        // physical press.
        if (event.key.repeat != 0) {
            return;
        }
        raw.What = event.type == SDL_KEYDOWN ? Raw::KeyPress : Raw::KeyRelease;
        raw.Key = SDL_GetKeyName(event.key.keysym.sym);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Pads plugged in while playing are opened as they come (and those present at start,
        // which SDL announces the same way).
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // The added event carries a device index, but the removed event carries an instance
            // id, so the list is keyed by instance id for ClosePad to find the pad.
            int instance = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
            for (const auto& open : _pads) {
                if (open.first == instance) {
                    SDL_GameControllerClose(pad); // already open: SDL counts the opens
                    return;
                }
            }
            _pads.emplace_back(instance, pad);
            Log::Info(std::string("Input: gamepad connected: ") + SDL_GameControllerName(pad));
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(static_cast<int>(event.cdevice.which));
        raw.What = Raw::PadRemoved;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        if (name == nullptr) {
            return;
        }
        raw.What = event.type == SDL_CONTROLLERBUTTONDOWN ? Raw::PadPress : Raw::PadRelease;
        raw.Key = name;
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // An axis event reports one axis, so _rawStick keeps the other and the record carries
            // both. Full right, 32767, becomes 1.0.
            _rawStick.x = static_cast<float>(event.caxis.value) / 32767.0f;
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            _rawStick.y = static_cast<float>(event.caxis.value) / 32767.0f;
        } else {
            return;
        }
        raw.What = Raw::StickMove;
        raw.Position = _rawStick;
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

// An instance that is not in the list changes nothing. The erase invalidates the iterator, hence
// the return straight after it.
void Input::ClosePad(int instance) {
    for (auto it = _pads.begin(); it != _pads.end(); ++it) {
        if (it->first == instance) {
            Log::Info("Input: gamepad disconnected");
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            _pads.erase(it);
            // A pad unplugged with its stick tilted sends no more axis events, so the tilt would
            // otherwise stay.
            _rawStick = Vec2(0.0f);
            return;
        }
    }
}

void Input::CloseAllPads() {
    for (const auto& pad : _pads) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.second));
    }
    _pads.clear();
}

} // namespace pw
