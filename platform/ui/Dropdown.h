#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/ui/TextBase.h"

#include <string>
#include <vector>

namespace pw {

// A choice among text options. The caption text shows the selected option; a click opens a
// list of the options below the drop-down, and a click on one selects it and closes the list.
// Setting a different selected index raises OnValueChanged with the index at once (also when
// code sets it, so bindings re-apply); setting the same index raises nothing.
class Dropdown : public Component {
    PW_TYPE(Dropdown)
public:
    std::vector<std::string> Options;
    Ref<TextBase> CaptionText;
    bool Interactable = true;
    DesignerEvent OnValueChanged;
    // Height of one row of the open list, canvas units; default 60.
    float ItemHeight = 60.0f;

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

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    int Constrain(int index) const;

    int _value = 0;
    Ref<Object> _list;
};

} // namespace pw
