#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw::game {

// A television whose channels are switched through a moment of static. Buttons or state
// machines call ChangeChannel with a step (usually +1 or -1); the channels wrap round at both
// ends. TurnOffTv shows the switched-off screen.
class TvGameController : public Component {
    PW_TYPE(TvGameController)
public:
    // One object per channel.
    std::vector<Ref<Object>> ChannelObjects;
    // The static picture, shown between channels.
    Ref<Object> StaticObject;
    // The switched-off screen.
    Ref<Object> BlankObject;

    static void Describe(TypeBuilder<TvGameController>& t);

    // Moves the channel by newchannel steps; ignored while the static shows.
    void ChangeChannel(int newchannel);
    // No channel (the index goes past 99), then the blank screen.
    void TurnOffTv();
    // Hides the static again ("ShowNextChannel", 0.2 to 0.5 s after a change).
    void ShowNextChannel();

    int Index() const { return index; }

private:
    void SetChannelActive(int channel, bool active);

    int index = 0;
};

} // namespace pw::game
