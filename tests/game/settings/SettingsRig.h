#pragma once

#include "game/settings/ChangeSettings.h"
#include "game/settings/SettingsManager.h"
#include "support/TestWorld.h"

#include "platform/loc/Localization.h"
#include "platform/loc/TermTable.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/uikit/GameEvents.h"

#include <functional>
#include <memory>
#include <string>

namespace pw::game::test {

// A world whose localisation knows English, French and German, with helpers to make the
// settings manager and the settings screen's widgets. The headless screen starts windowed at
// 1280x720 and offers 800x600, 1024x768, 1280x720, 1366x768, 1600x900 and 1920x1080 (at 60 and
// 144 Hz).
struct SettingsRig {
    explicit SettingsRig(WorldOptions options = pw::test::TestWorld::DefaultOptions())
        : t(std::move(options)) {
        auto table = std::make_shared<TermTable>();
        table->Parse("Key,English,French,German\nHello,Hello,Bonjour,Hallo\n", "settings-test.csv");
        W().Get<Localization>().AddTable(table);
        Screen().OfferModes({{800, 600, 60},
                             {1024, 768, 60},
                             {1280, 720, 60},
                             {1366, 768, 60},
                             {1600, 900, 60},
                             {1920, 1080, 60},
                             {1920, 1080, 144}});
    }

    World& W() { return t.TheWorld; }
    SettingsStore& Store() { return W().Settings(); }
    Display& Screen() { return W().Get<Display>(); }
    float Volume() { return W().Get<SoundEngine>().ListenerVolume(); }
    std::string Language() { return W().Get<Localization>().CurrentLanguage(); }
    void Send(const std::string& event) { W().Get<GameEvents>().Send(event); }

    // Its fields are set before it is created.
    SettingsManager* MakeManager(float defaultVolume = 0.4f, const std::string& defaultLanguage = "French") {
        Object* object = t.Make("Settings");
        object->SetActive(false);
        auto* manager = object->Add<SettingsManager>();
        manager->DefaultVolume = defaultVolume;
        manager->DefaultLanguage = defaultLanguage;
        object->SetActive(true);
        return manager;
    }

    // A widget of type W with a ChangeSettings beside it, its change event wired by name to the
    // ChangeSettings operation, as scene data wire it. With options for a drop-down.
    template <class Widget>
    Widget* MakeWidget(const std::string& name, const std::string& operation,
                       const std::function<void(Object&, Widget&)>& extra = {}) {
        Object* object = t.Make(name);
        object->SetActive(false);
        auto* widget = object->Add<Widget>();
        object->Add<ChangeSettings>();
        DesignerCall call;
        call.Target = Ref<Object>(object);
        call.TargetGiven = true;
        call.Type = "ChangeSettings";
        call.Method = operation;
        widget->OnValueChanged.Calls.push_back(call);
        if (extra) {
            extra(*object, *widget);
        }
        object->SetActive(true);
        return widget;
    }

    pw::test::TestWorld t;
};

} // namespace pw::game::test
