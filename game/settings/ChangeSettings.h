#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw {
class Slider;
class Dropdown;
} // namespace pw

namespace pw::game {

// Forwarding targets for the settings screen's widget events: each operation passes its widget
// on to the same operation of the settings manager's instance.
//
// In scene data a widget's OnValueChanged calls one of these operations by name. The widget is
// the one on this component's object, or, when the call stores a text argument, the object it
// names: a path below this object ("Volume/Slider") or else an object name in the loaded scenes.
class ChangeSettings : public Component {
    PW_TYPE(ChangeSettings)
public:
    static void Describe(TypeBuilder<ChangeSettings>& t);

    void ChangeVolume(Slider* slider);
    void ChangeLanguage(const std::string& language);
    void ChangeResolution(Dropdown* dropdown);
    void ChangeFullscreen(Dropdown* dropdown);

private:
    // The operations as scene data reach them (see the class comment).
    void ChangeVolumeFrom(const Value& widget);
    void ChangeResolutionFrom(const Value& widget);
    void ChangeFullscreenFrom(const Value& widget);
    template <class W> W* FindWidget(const Value& widget, const char* operation);
};

} // namespace pw::game
