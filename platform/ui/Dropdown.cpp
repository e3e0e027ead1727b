/*
 * Builds a drop-down's option list as a tree of UI objects when it opens and destroys that tree
 * when it closes. Options, _value and _list are the shared state: a new index goes through
 * Constrain into _value, then into the caption, then, from SetValue alone, to the listeners. A
 * click toggles between Show and Hide, and each row that Show makes carries its index and a
 * reference back, through which DropdownItem calls SetValue and Hide. When OptionTerms is set,
 * OnLateFrame watches the language and has TranslateOptions rewrite Options.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Pressables.h"
#include "platform/loc/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Dropdown, Component)

void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    t.Field("Options", &Dropdown::Options);
    t.Field("OptionTerms", &Dropdown::OptionTerms).As(FieldRole::NamesTermShownIn("CaptionText"));
    t.Field("CaptionText", &Dropdown::CaptionText);
    t.Field("Interactable", &Dropdown::Interactable);
    // Bound to the member itself, so a value written here skips the clamp and the event of
    // SetValue; OnCreate brings it into range.
    t.Field("Value", &Dropdown::_value);
    t.Field("OnValueChanged", &Dropdown::OnValueChanged);
    t.Field("ItemHeight", &Dropdown::ItemHeight);
    t.Field("ListSprite", &Dropdown::ListSprite);
    t.Field("ListColor", &Dropdown::ListColor);
    t.Field("ItemColor", &Dropdown::ItemColor);
    t.Field("SelectedItemColor", &Dropdown::SelectedItemColor);
    t.Field("ItemTextColor", &Dropdown::ItemTextColor);
    t.Field("ListMargin", &Dropdown::ListMargin);
    t.Method("SetValue", &Dropdown::SetValue);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

// Gives the nearest valid index: with 3 options, 7 becomes 2 and -1 becomes 0. The empty case must
// return first, since the upper bound would be -1 and std::clamp needs low <= high.
int Dropdown::Constrain(int index) const {
    if (Options.empty()) {
        return 0;
    }
    return std::clamp(index, 0, static_cast<int>(Options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    index = Constrain(index);
    // Compared after clamping, so with the last of 3 options selected, SetValue(9) raises nothing.
    if (index == _value) {
        return;
    }
    _value = index;
    RefreshShownValue();
    // Raised last, so listeners already find the new value and caption in place.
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

// Falls back to index 0 without raising OnValueChanged, so a later AddOptions shows the first new
// option.
void Dropdown::ClearOptions() {
    Options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (TextBase* caption = CaptionText.Get()) {
        // Constrained again because OnCreate gets here through TranslateOptions before it has
        // clamped _value.
        caption->SetText(Options.empty() ? std::string()
                                         : Options[static_cast<std::size_t>(Constrain(_value))]);
    }
}

void Dropdown::OnCreate() {
    TranslateOptions();
    _value = Constrain(_value);
    RefreshShownValue();
}

void Dropdown::TranslateOptions() {
    if (OptionTerms.empty()) {
        return;
    }
    auto& loc = GetWorld().Get<Localization>();
    // Remembered so that OnLateFrame translates once per language change, not every frame.
    _optionsLanguage = loc.CurrentLanguage();
    Options.clear();
    for (const std::string& term : OptionTerms) {
        Options.push_back(loc.Translate(term));
    }
    RefreshShownValue();
    // Open rows were filled with the old texts, so the list is rebuilt. Hide clears _list, without
    // which Show would return at once.
    if (IsExpanded()) {
        Hide();
        Show();
    }
}

void Dropdown::OnLateFrame() {
    if (!OptionTerms.empty()) {
        if (auto* loc = GetWorld().Find<Localization>();
            loc != nullptr && loc->CurrentLanguage() != _optionsLanguage) {
            TranslateOptions();
        }
    }
}

void Dropdown::OnEnable() {
    Pressables::Join(*this);
}

void Dropdown::OnDisable() {
    Pressables::Leave(*this);
    Hide();
}

void Dropdown::Show() {
    // Returns before the loop below, so a drop-down without options leaves other open lists alone.
    if (IsExpanded() || Options.empty()) {
        return;
    }
    World& world = GetWorld();
    for (Dropdown* other : world.FindAll<Dropdown>()) {
        if (other != this) {
            other->Hide();
        }
    }
    auto* ownRect = GetObject().Get<UIRect>();
    Canvas* canvas = ownRect != nullptr ? ownRect->GetCanvas() : nullptr;
    const float rows = static_cast<float>(Options.size());
    const float fullHeight = ItemHeight * rows + 2.0f * ListMargin;

    // Room below and above the drop-down, in canvas units, from where it sits on its canvas.
    float below = fullHeight;
    float above = 0.0f;
    float shiftX = 0.0f;
    RectArea own = ownRect != nullptr ? ownRect->GetRect() : RectArea{};
    // Without a canvas the starting values stand: the room below equals the full height, so the
    // list opens downward, unshifted and without scrolling.
    if (canvas != nullptr && ownRect != nullptr) {
        Mat4 toCanvas = canvas->ElementToCanvas(GetObject());
        Vec4 low = toCanvas * Vec4(own.X, own.Y, 0.0f, 1.0f);
        Vec4 high = toCanvas * Vec4(own.X + own.Width, own.Y + own.Height, 0.0f, 1.0f);
        RectArea screen = canvas->GetRect();
        below = low.y - screen.Y - ListMargin;
        above = screen.Y + screen.Height - high.y - ListMargin;
        float left = screen.X + ListMargin - low.x;
        float right = screen.X + screen.Width - ListMargin - high.x;
        // The list is as wide as the drop-down, so both overhang alike: a left edge at 4, with
        // screen.X 0 and a margin of 10, shifts the list right by 6. If both sides overhang, the
        // left one wins.
        shiftX = left > 0.0f ? left : (right < 0.0f ? right : 0.0f);
    }
    // Five rows of 60 with margins of 10 need 320. With 200 below and 250 above, the list opens up
    // and scrolls, showing floor(230 / 60) = 3 rows at a height of 200.
    const bool opensUp = fullHeight > below && above > below;
    // Counts room for at least one row even in a tighter place, so the rounding down below does
    // not end at zero rows.
    const float room = std::max(opensUp ? above : below, ItemHeight + 2.0f * ListMargin);
    const bool scrolls = fullHeight > room;
    // A scrolling list shows whole rows.
    const float height =
        scrolls ? std::floor((room - 2.0f * ListMargin) / ItemHeight) * ItemHeight + 2.0f * ListMargin
                : fullHeight;

    Object* list = world.CreateObject("Dropdown List", &GetObject());
    auto* listCanvas = list->Add<Canvas>();
    listCanvas->OverrideSorting = true;
    auto* listRect = list->Add<UIRect>();
    // Pivot and anchors meet at the shared edge: the list's bottom on the drop-down's top when
    // opening up, its top on the drop-down's bottom otherwise.
    listRect->SetPivot({0.5f, opensUp ? 0.0f : 1.0f});
    listRect->SetAnchors({0.0f, opensUp ? 1.0f : 0.0f}, {1.0f, opensUp ? 1.0f : 0.0f});
    listRect->SetSizeDelta({0.0f, std::max(height, ItemHeight)});
    listRect->SetAnchoredPosition({shiftX, 0.0f});
    auto* background = list->Add<Image>();
    background->Color = ListColor;
    if (ListSprite) {
        background->Sprite = ListSprite;
    }

    Object* view = world.CreateObject("Viewport", list);
    auto* viewRect = view->Add<UIRect>();
    viewRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    viewRect->SetSizeDelta({-2.0f * ListMargin, -2.0f * ListMargin});
    Object* content = world.CreateObject("Content", view);
    auto* contentRect = content->Add<UIRect>();
    // Hangs from the viewport's top edge and is as tall as all rows together, including those that
    // do not fit.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, ItemHeight * rows});
    content->Add<VerticalLayoutGroup>();
    if (scrolls) {
        auto* scroll = view->Add<ScrollView>();
        scroll->Content = Ref<UIRect>(contentRect);
        scroll->Horizontal = false;
        // An invisible graphic over the viewport lets a drag between rows scroll too.
        view->Add<Image>()->Color = pw::Color(1.0f, 1.0f, 1.0f, 0.0f);
    }

    float fontSize = CaptionText ? CaptionText->FontSize : 30.0f;
    for (std::size_t i = 0; i < Options.size(); ++i) {
        Object* row = world.CreateObject("Item " + std::to_string(i), content);
        row->Add<UIRect>();
        row->Add<Image>()->Color = static_cast<int>(i) == _value ? SelectedItemColor : ItemColor;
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
        text->Color = ItemTextColor;
        text->Alignment = UIAlignment::MiddleCenter;
        // Lets the pointer ray pass to the row's Image, on the object that holds the DropdownItem.
        text->RaycastTarget = false;
    }
    if (scrolls) {
        float visible = std::floor((height - 2.0f * ListMargin) / ItemHeight);
        float hidden = rows - visible;
        // Puts the selected row mid-view where it can: 10 rows with 3 visible hide 7, so _value 5
        // gives first = 5 - 1 = 4 and a position of 1 - 4/7, about 0.43, with 1 being the top.
        float first = std::clamp(static_cast<float>(_value) - std::floor(visible * 0.5f), 0.0f, hidden);
        if (canvas != nullptr) {
            canvas->UpdateLayout();
        }
        view->Get<ScrollView>()->SetVerticalNormalizedPosition(hidden > 0.0f ? 1.0f - first / hidden : 1.0f);
    }
    _list = Ref<Object>(list);
}

void Dropdown::Hide() {
    if (Object* list = _list.Get()) {
        GetWorld().Destroy(list);
    }
    // Makes IsExpanded false at once, so Show can be called straight after.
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
