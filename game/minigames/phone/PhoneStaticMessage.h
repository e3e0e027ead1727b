#pragma once

#include "platform/core/Component.h"

namespace pw {
class ContentSizeFitter;
class RichText;
} // namespace pw

namespace pw::game {

// A fixed message already in the chat. Its parent's layout is refitted once the text has been
// localised: the fitter on the parent is switched off at the end of the first frame and on again
// at the end of the next.
class PhoneStaticMessage : public Component {
    PW_TYPE(PhoneStaticMessage)
public:
    static void Describe(TypeBuilder<PhoneStaticMessage>& t);

    void OnFirstFrame() override;

private:
    Routine Refit();

    Ref<RichText> _tmp;
    Ref<ContentSizeFitter> _contentSizeFitter;
};

} // namespace pw::game
