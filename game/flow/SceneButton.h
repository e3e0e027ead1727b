#pragma once

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/uikit/UIKitButton.h"

#include <string>

namespace pw::game {

// Makes the UI-kit button on the owner's object (or below it) call the owner's GoToScene when
// clicked, in place of the designer's click action. Logs an error naming the owner when there is
// no button. The button holds no strong reference: a click after the owner is gone does nothing.
template <class Owner> bool BindSceneButton(Owner& owner, const std::string& ownerName) {
    UIKitButton* button = owner.GetObject().template GetInChildren<UIKitButton>(true);
    if (button == nullptr) {
        Log::Error(ownerName + " on " + owner.GetObject().Path() +
                   ": no UIKitButton on the object or below it");
        return false;
    }
    Ref<Owner> self(&owner);
    button->ReplaceClickAction([self] {
        if (Owner* o = self.Get()) {
            o->GoToScene();
        }
    });
    return true;
}

} // namespace pw::game
