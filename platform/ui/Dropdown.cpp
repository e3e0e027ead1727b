#include "platform/ui/Dropdown.h"

#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(Dropdown, Component)

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Field("Options", &Dropdown::Options);
    t.Field("CaptionText", &Dropdown::CaptionText);
    t.Field("Interactable", &Dropdown::Interactable);
    t.Field("Value", &Dropdown::_value);
    t.Field("OnValueChanged", &Dropdown::OnValueChanged);
    t.Field("ItemHeight", &Dropdown::ItemHeight);
    t.Method("SetValue", &Dropdown::SetValue);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

int Dropdown::Constrain(int index) const {
    if (Options.empty()) {
        return 0;
    }
    return std::clamp(index, 0, static_cast<int>(Options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    index = Constrain(index);
    if (index == _value) {
        return;
    }
    _value = index;
    RefreshShownValue();
    OnValueChanged.Raise({_value});
}

void Dropdown::SetValueWithoutNotify(int index) {
    _value = Constrain(index);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    Options.insert(Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    Options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (TextBase* caption = CaptionText.Get()) {
        caption->SetText(Options.empty() ? std::string()
                                         : Options[static_cast<std::size_t>(Constrain(_value))]);
    }
}

void Dropdown::OnCreate() {
    _value = Constrain(_value);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || Options.empty()) {
        return;
    }
    World& world = GetWorld();
    Object* list = world.CreateObject("Dropdown List", &GetObject());
    auto* listRect = list->Add<UIRect>();
    listRect->SetPivot({0.5f, 1.0f});
    listRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    listRect->SetSizeDelta({0.0f, ItemHeight * static_cast<float>(Options.size())});
    listRect->SetAnchoredPosition({0.0f, 0.0f});
    list->Add<Image>()->Color = pw::Color(0.95f, 0.95f, 0.95f, 1.0f);
    list->Add<VerticalLayoutGroup>();
    float fontSize = CaptionText ? CaptionText->FontSize : 30.0f;
    for (std::size_t i = 0; i < Options.size(); ++i) {
        Object* row = world.CreateObject("Item " + std::to_string(i), list);
        row->Add<UIRect>();
        row->Add<Image>()->Color = static_cast<int>(i) == _value ? pw::Color(0.75f, 0.85f, 1.0f, 1.0f)
                                                                 : pw::Color(1.0f, 1.0f, 1.0f, 1.0f);
        auto* item = row->Add<DropdownItem>();
        item->Owner = Ref<Dropdown>(this);
        item->Index = static_cast<int>(i);
        Object* label = world.CreateObject("Label", row);
        auto* labelRect = label->Add<UIRect>();
        labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        labelRect->SetSizeDelta({-20.0f, 0.0f});
        auto* text = label->Add<Text>();
        text->SetText(Options[i]);
        text->FontSize = fontSize;
        text->Color = pw::Color::Black();
        text->Alignment = UIAlignment::MiddleLeft;
        text->RaycastTarget = false;
    }
    _list = Ref<Object>(list);
}

void Dropdown::Hide() {
    if (Object* list = _list.Get()) {
        GetWorld().Destroy(list);
    }
    _list.Reset();
}

void Dropdown::OnPointerClick(const PointerEvent& event) {
    if (event.Button != PointerButton::Primary || !Interactable ||
        !CanvasGroup::InteractableAt(GetObject())) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

} // namespace pw
