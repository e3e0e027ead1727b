/*
 * Switches channels by hiding the old object, showing the new one and covering both with the
 * static picture for a short random time. The static's active state doubles as the lock:
 * ChangeChannel refuses to run until ShowNextChannel has hidden it. Switching off uses the same
 * path with a step so large that no channel matches.
 */
#include "game/minigames/scenegames/TvGameController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <string>

namespace pw::game {

PW_COMPONENT(TvGameController, Component)

namespace {
// Channel indices above this show nothing: the television is off.
constexpr int LastChannelIndex = 99;
// From channel 3 of 5 this leads to 103, which is above LastChannelIndex, so ChangeChannel shows
// nothing and logs no error.
constexpr int OffStep = 100;
constexpr float StaticSeconds = 0.2f;
constexpr float StaticRandomSeconds = 0.3f;
} // namespace

void TvGameController::Describe(TypeBuilder<TvGameController>& t) {
    t.Field("ChannelObjects", &TvGameController::ChannelObjects)
        .Field("StaticObject", &TvGameController::StaticObject)
        .Field("BlankObject", &TvGameController::BlankObject);
    t.Method("ChangeChannel", &TvGameController::ChangeChannel)
        .Method("TurnOffTv", &TvGameController::TurnOffTv)
        .Method("ShowNextChannel", &TvGameController::ShowNextChannel);
}

void TvGameController::SetChannelActive(int channel, bool active) {
    // An index past the list is normal once the set is off, so it is passed over without a
    // message.
    if (channel < 0 || channel >= static_cast<int>(ChannelObjects.size())) {
        return;
    }
    if (Object* o = ChannelObjects[static_cast<std::size_t>(channel)].Get()) {
        o->SetActive(active);
    }
}

void TvGameController::ChangeChannel(int newchannel) {
    Object* staticPicture = StaticObject.Get();
    if (staticPicture != nullptr && staticPicture->ActiveSelf()) {
        return;
    }
    int count = static_cast<int>(ChannelObjects.size());
    if (count == 0) {
        Log::Error("TvGameController on '" + GetObject().Path() + "': ChannelObjects is empty");
        return;
    }
    if (Object* blank = BlankObject.Get()) {
        blank->SetActive(false);
    }
    SetChannelActive(index, false);
    index += newchannel;
    // With five channels, 0 and a step of -1 give -1 and so 4; 4 and a step of +1 give 5 and so 0.
    if (index < 0) {
        index = count - 1;
    }
    if (index == count) {
        index = 0;
        SetChannelActive(0, true);
    } else if (index <= LastChannelIndex) {
        if (index >= count) {
            Log::Error("TvGameController on '" + GetObject().Path() + "': channel " + std::to_string(index) +
                       " does not exist");
        }
        SetChannelActive(index, true);
    }
    if (staticPicture != nullptr) {
        staticPicture->SetActive(true);
    } else {
        Log::Error("TvGameController on '" + GetObject().Path() + "': StaticObject is not set");
    }
    // The new channel is already active under the static, so the delayed call only has to hide the
    // cover. The string must match the name registered in Describe.
    CallLater("ShowNextChannel", StaticSeconds + Random::Range(0.0f, StaticRandomSeconds));
}

void TvGameController::ShowNextChannel() {
    if (Object* staticPicture = StaticObject.Get()) {
        staticPicture->SetActive(false);
    }
}

void TvGameController::TurnOffTv() {
    ChangeChannel(OffStep);
    // This must follow ChangeChannel, which switches the blank screen off.
    if (Object* blank = BlankObject.Get()) {
        blank->SetActive(true);
    }
}

} // namespace pw::game
