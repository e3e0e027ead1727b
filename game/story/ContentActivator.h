#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw::game {

// Switches groups of objects on and off from designer bindings. On the first frame every group
// but the first is switched off; group 0 is left as it is.
class ContentActivator : public Component {
    PW_TYPE(ContentActivator)
public:
    struct ContentHolder {
        // The objects of one group.
        std::vector<Ref<Object>> Content;
        static void Describe(RecordBuilder<ContentHolder>& r);
    };

    std::vector<ContentHolder> ContentList;

    static void Describe(TypeBuilder<ContentActivator>& t);

    // Activates every object of group index.
    void ActicvateContent(int index);
    // Deactivates every object of group index.
    void DeactivateContent(int index);

    void OnFirstFrame() override;

private:
    void SetGroup(int index, bool active, const char* operation);
};

} // namespace pw::game
