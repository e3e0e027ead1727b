/*
 * Switches numbered groups of scene objects on and off. The first-frame pass and both bound
 * methods go through SetGroup, which checks the index before touching the list. Switching one
 * group on leaves the others as they are, so a swap takes two calls.
 */
#include "game/story/ContentActivator.h"

#include "platform/core/Log.h"

namespace pw::game {

PW_COMPONENT(ContentActivator, Component)

void ContentActivator::ContentHolder::Describe(RecordBuilder<ContentHolder>& r) {
    r.Field("Content", &ContentHolder::Content);
}

void ContentActivator::Describe(TypeBuilder<ContentActivator>& t) {
    t.Field("ContentList", &ContentActivator::ContentList)
        .Method("ActicvateContent", &ContentActivator::ActicvateContent)
        .Method("DeactivateContent", &ContentActivator::DeactivateContent);
}

void ContentActivator::OnFirstFrame() {
    // With three groups, 1 and 2 are switched off; an empty list or a single group changes
    // nothing.
    for (std::size_t i = 1; i < ContentList.size(); ++i) {
        SetGroup(static_cast<int>(i), false, "OnFirstFrame");
    }
}

void ContentActivator::ActicvateContent(int index) {
    SetGroup(index, true, "ActicvateContent");
}

void ContentActivator::DeactivateContent(int index) {
    SetGroup(index, false, "DeactivateContent");
}

void ContentActivator::SetGroup(int index, bool active, const char* operation) {
    // The sign test must precede the cast to size_t below, where -1 would become a huge index.
    if (index < 0 || index >= static_cast<int>(ContentList.size())) {
        Log::Error("ContentActivator on " + GetObject().Path() + ": " + operation + ": no group " +
                   std::to_string(index) + " (ContentList has " + std::to_string(ContentList.size()) + ")");
        return;
    }
    // An entry left empty in the data (or destroyed since) is passed over.
    for (const Ref<Object>& object : ContentList[static_cast<std::size_t>(index)].Content) {
        if (Object* o = object.Get()) {
            o->SetActive(active);
        }
    }
}

} // namespace pw::game
