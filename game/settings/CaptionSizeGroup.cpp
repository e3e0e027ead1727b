/*
 * Holds a group of captions to one common growth factor under the player's text size. Late in each
 * frame it gathers the matching texts below its object and compares the text scale and strings
 * with those of the last pass. When something differs, it first measures how far each caption can
 * grow by itself, then gives them limits from the smallest result.
 */
#include "game/settings/CaptionSizeGroup.h"

#include "platform/core/World.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextBase.h"

#include <algorithm>
#include <functional>

namespace pw::game {

PW_COMPONENT(CaptionSizeGroup, Component)

void CaptionSizeGroup::Describe(TypeBuilder<CaptionSizeGroup>& t) {
    t.Field("CaptionName", &CaptionSizeGroup::CaptionName);
}

void CaptionSizeGroup::OnLateFrame() {
    std::vector<TextBase*> captions;
    std::function<void(Object&)> collect = [&](Object& o) {
        // An inactive caption is left out, so hiding or showing one changes the list and can start
        // a new pass.
        if (o.Name() == CaptionName && o.ActiveInHierarchy()) {
            if (auto* text = o.Get<TextBase>()) {
                captions.push_back(text);
            }
        }
        for (const auto& child : o.Children()) {
            collect(*child);
        }
    };
    collect(GetObject());
    const float scale = GetWorld().Get<Fonts>().TextScale();
    std::vector<std::string> texts;
    texts.reserve(captions.size());
    for (TextBase* text : captions) {
        texts.push_back(text->GetText());
    }
    // Working the limits out lays every caption out twice: only when something changed.
    if (scale == _scale && texts == _texts) {
        return;
    }
    _scale = scale;
    _texts = std::move(texts);
    float grow = scale;
    for (TextBase* text : captions) {
        // The old limit must go before ShownFontSize is read, or the last pass's result would be
        // measured again.
        text->GrowLimit = 0.0f;
        if (text->FontSize > 0.0f) {
            grow = std::min(grow, text->ShownFontSize() / text->FontSize);
        }
    }
    for (TextBase* text : captions) {
        // With scale 1.5, a caption of size 20 shown at 24 gives 1.2, so one of size 30 is limited
        // to 36. The factor stays at 1 or more, and a scale of 1 or less sets no limit.
        text->GrowLimit = scale > 1.0f ? text->FontSize * std::max(grow, 1.0f) : 0.0f;
    }
}

} // namespace pw::game
