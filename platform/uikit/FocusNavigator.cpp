/*
 * Moves keyboard focus through the widgets under its object and acts on the focused one.
 * HandleAction checks that the focused widget can still take focus, then steps through the list,
 * adjusts a value or presses. The list is collected anew on each step, so widgets that appear,
 * vanish or are disabled need no bookkeeping. A frame object, created as a child of the focused
 * widget, marks it.
 */
#include "platform/uikit/FocusNavigator.h"

#include "platform/core/World.h"
#include "platform/input/Pressables.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/KeyboardFocus.h"
#include "platform/uikit/UIKitButton.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(FocusNavigator, Component)

void FocusNavigator::Describe(TypeBuilder<FocusNavigator>& t) {
    t.Field("FrameSprite", &FocusNavigator::FrameSprite)
        .Field("FrameColor", &FocusNavigator::FrameColor)
        .Field("Padding", &FocusNavigator::Padding)
        .Field("SliderStep", &FocusNavigator::SliderStep)
        .Field("OnBack", &FocusNavigator::OnBack);
}

namespace {

bool CanFocus(const Object& o) {
    if (!o.ActiveInHierarchy() || !CanvasGroup::InteractableAt(o)) {
        return false;
    }
    if (auto* b = o.Get<UIKitButton>(); b != nullptr && b->IsEnabled() && b->Interactable) {
        return true;
    }
    if (auto* b = o.Get<Button>(); b != nullptr && b->IsEnabled() && b->Interactable) {
        return true;
    }
    if (auto* s = o.Get<Slider>(); s != nullptr && s->IsEnabled() && s->Interactable) {
        return true;
    }
    auto* d = o.Get<Dropdown>();
    return d != nullptr && d->IsEnabled() && d->Interactable;
}

} // namespace

std::vector<Object*> FocusNavigator::Focusables() const {
    const Object& root = GetObject();
    // A widget's own parts are not widgets of their own, and an open drop-down's rows are its.
    auto inside = [&root](const Object& o) {
        // The walk stops short of the root, so a root that can take focus itself does not hide the
        // widgets below it. Parents that cannot take focus hide nothing either, unless they are a
        // drop-down's list.
        for (const Object* up = o.Parent(); up != nullptr && up != &root; up = up->Parent()) {
            if (up->Name() == "Dropdown List" || CanFocus(*up)) {
                return false;
            }
        }
        return o.Name() != "Dropdown List";
    };
    return GetWorld().Get<Pressables>().Objects(
        [&](const Component& c) { return inside(c.GetObject()) && CanFocus(c.GetObject()); }, &root);
}

void FocusNavigator::Focus(Object* widget) {
    if (widget == _focused.Get()) {
        return;
    }
    _focused = Ref<Object>(widget);
    ShowFrame();
}

void FocusNavigator::ShowFrame() {
    if (Object* old = _frame.Get()) {
        GetWorld().Destroy(old);
    }
    _frame.Reset();
    Object* widget = _focused.Get();
    if (widget == nullptr || widget->Get<UIRect>() == nullptr) {
        return;
    }
    Object* frame = GetWorld().CreateObject("Focus Frame", widget);
    auto* rect = frame->Add<UIRect>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on the widget's corners, SizeDelta is added to its size: Padding 4 round a
    // 100 wide widget gives 108, 4 on each side of the centred pivot.
    rect->SetSizeDelta({2.0f * Padding, 2.0f * Padding});
    auto* image = frame->Add<Image>();
    image->Color = FrameColor;
    image->RaycastTarget = false;
    if (FrameSprite) {
        image->Sprite = FrameSprite;
    }
    _frame = Ref<Object>(frame);
}

void FocusNavigator::Move(int by) {
    std::vector<Object*> all = Focusables();
    if (all.empty()) {
        Focus(nullptr);
        return;
    }
    auto at = std::find(all.begin(), all.end(), _focused.Get());
    int n = static_cast<int>(all.size());
    // With no focused entry in the list, forward starts at the first and backward at the last. C++
    // % keeps the sign, so n is added before the second one: of 5 widgets, from 0 by -1, (-1 % 5 +
    // 5) % 5 = 4.
    int index =
        at == all.end() ? (by > 0 ? 0 : n - 1) : ((static_cast<int>(at - all.begin()) + by) % n + n) % n;
    Focus(all[static_cast<std::size_t>(index)]);
}

bool FocusNavigator::Adjust(int by) {
    Object* widget = _focused.Get();
    if (widget == nullptr) {
        return false;
    }
    if (auto* slider = widget->Get<Slider>()) {
        slider->SetValue(slider->GetValue() + static_cast<float>(by) * SliderStepOf(*slider));
        // True even when the slider is already at its end, so Left and Right on a slider never
        // move the focus.
        return true;
    }
    if (auto* dropdown = widget->Get<Dropdown>()) {
        dropdown->SetValue(dropdown->GetValue() + by);
        return true;
    }
    return false;
}

void FocusNavigator::Press() {
    Object* widget = _focused.Get();
    if (widget == nullptr) {
        return;
    }
    if (auto* b = widget->Get<UIKitButton>()) {
        b->Click();
    } else if (auto* b2 = widget->Get<Button>()) {
        b2->Click();
    } else if (auto* d = widget->Get<Dropdown>(); d != nullptr && !d->Options.empty()) {
        // Wraps round: with 3 options, 2 goes to 0. The check for empty options above keeps % from
        // dividing by zero.
        d->SetValue((d->GetValue() + 1) % static_cast<int>(d->Options.size()));
    }
}

void FocusNavigator::HandleAction(FocusAction action) {
    if (action == FocusAction::Back) {
        OnBack.Raise({});
        return;
    }
    const bool hadFocus = _focused.Get() != nullptr && CanFocus(*_focused.Get());
    // Without a usable focus the action only gives one: Press focuses the first widget without
    // clicking it, Up or Previous the last.
    if (!hadFocus) {
        _focused.Reset();
        Move(action == FocusAction::Up || action == FocusAction::Previous ? -1 : 1);
        return;
    }
    switch (action) {
    case FocusAction::Next:
    case FocusAction::Down:
        Move(1);
        break;
    case FocusAction::Previous:
    case FocusAction::Up:
        Move(-1);
        break;
    case FocusAction::Left:
    case FocusAction::Right: {
        const int by = action == FocusAction::Left ? -1 : 1;
        if (!Adjust(by)) {
            Move(by);
        }
        break;
    }
    case FocusAction::Press:
        Press();
        break;
    case FocusAction::Back:
        break;
    }
}

float FocusNavigator::SliderStepOf(const Slider& slider) const {
    // A share of the slider's range: SliderStep 0.1 on a range from -20 to 20 moves the value by
    // 4.
    return SliderStep * (slider.MaxValue - slider.MinValue);
}

void FocusNavigator::OnEnable() {
    GetWorld().Get<KeyboardFocus>().JoinGroup(*this);
}

void FocusNavigator::OnDisable() {
    if (KeyboardFocus* focus = GetWorld().Find<KeyboardFocus>()) {
        focus->LeaveGroup(*this);
    }
    // Focus does not outlast a disable, so the navigator comes back with nothing focused and no
    // frame left on a widget.
    _focused.Reset();
    if (Object* old = _frame.Get()) {
        GetWorld().Destroy(old);
    }
    _frame.Reset();
}

} // namespace pw
