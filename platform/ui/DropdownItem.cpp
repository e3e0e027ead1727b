/*
 * Forwards a primary click on a list row to its drop-down, which selects the row's index and
 * closes the list.
 */
#include "platform/ui/DropdownItem.h"

#include "platform/input/PointerEvent.h"
#include "platform/input/Pressables.h"

namespace pw {

PW_COMPONENT(DropdownItem, Component)

void DropdownItem::Describe(TypeBuilder<DropdownItem>& t) {
    t.Field("Owner", &DropdownItem::Owner);
    t.Field("Index", &DropdownItem::Index);
}

void DropdownItem::OnPointerClick(const PointerEvent& event) {
    Dropdown* owner = Owner.Get();
    if (owner == nullptr || event.Button != PointerButton::Primary) {
        return;
    }
    owner->SetValue(Index);
    // Comes last because it destroys the list holding this row; it also runs when the index was
    // already selected.
    owner->Hide();
}

void DropdownItem::OnEnable() {
    Pressables::Join(*this);
}

void DropdownItem::OnDisable() {
    Pressables::Leave(*this);
}

} // namespace pw
