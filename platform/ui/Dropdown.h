#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextBase.h"

#include <string>
#include <vector>

namespace pw {

// A choice among text options. The caption text shows the selected option; a click opens a
// list of the options below the drop-down, and a click on one selects it and closes the list.
// Setting a different selected index raises OnValueChanged with the index at once (also when
// code sets it, so bindings re-apply); setting the same index raises nothing.
//
// The open list is drawn on top of its canvas and meets the pointer first. It opens below the
// drop-down, or above when only there it fits on screen; a list taller than the room on either
// side keeps to the larger side and scrolls, showing the selected row. Opening a list closes
// every other open one.
class Dropdown : public Component {
    PW_TYPE(Dropdown)
public:
    std::vector<std::string> Options;
    // Term ids of the options; when set, Options are their translations in the current
    // language, written again whenever the language changes. Default empty.
    std::vector<std::string> OptionTerms;
    Ref<TextBase> CaptionText;
    bool Interactable = true;
    DesignerEvent OnValueChanged;
    // Height of one row of the open list, canvas units; default 60.
    float ItemHeight = 60.0f;
    // The open list's look: its background picture (none: a plain rectangle) and colour, the
    // rows' colour, the selected row's colour and the rows' text colour.
    AssetRef<pw::Sprite> ListSprite;
    pw::Color ListColor = pw::Color(0.95f, 0.95f, 0.95f, 1.0f);
    pw::Color ItemColor = pw::Color(1.0f, 1.0f, 1.0f, 1.0f);
    pw::Color SelectedItemColor = pw::Color(0.75f, 0.85f, 1.0f, 1.0f);
    pw::Color ItemTextColor = pw::Color::Black();
    // Canvas units kept free between the list and the screen's edges, and inside the list
    // around its rows; default 10.
    float ListMargin = 10.0f;

    static void Describe(TypeBuilder<Dropdown>& t);

    int GetValue() const { return _value; }
    // Clamped into the options (0 without any).
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    // Writes the selected option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return _list.Get() != nullptr; }
    // The open list's object, or nullptr.
    Object* ListObject() const { return _list.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    int Constrain(int index) const;
    void TranslateOptions();

    int _value = 0;
    Ref<Object> _list;
    std::string _optionsLanguage;
};

} // namespace pw
