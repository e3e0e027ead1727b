#pragma once

#include "platform/core/ObjectReader.h"
#include "platform/fsm/StateMachine.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace pw::test {

// An action that writes what happens to it into a journal, so that tests see the order of hooks.
class ProbeAction : public MachineAction {
    PW_TYPE(ProbeAction)
public:
    std::string Label;
    bool FinishOnEnter = false;
    std::string SendOnEnter;
    std::string Error;
    int Frames = 0;
    static inline std::vector<std::string>* Journal = nullptr;

    static void Describe(TypeBuilder<ProbeAction>& t) {
        t.Field("Label", &ProbeAction::Label)
            .Field("FinishOnEnter", &ProbeAction::FinishOnEnter)
            .Field("SendOnEnter", &ProbeAction::SendOnEnter)
            .Field("Error", &ProbeAction::Error);
    }
    void Reset() override {
        Label = "probe";
        FinishOnEnter = false;
        SendOnEnter.clear();
        Error.clear();
    }
    void OnEnter() override {
        Write("enter " + Label);
        if (!SendOnEnter.empty()) {
            SendEvent(SendOnEnter);
        }
        if (FinishOnEnter) {
            Finish();
        }
    }
    void OnExit() override { Write("exit " + Label); }
    void OnFrame() override { ++Frames; }
    std::string ErrorCheck() const override { return Error; }

private:
    void Write(const std::string& line) {
        if (Journal != nullptr) {
            Journal->push_back(line);
        }
    }
};

// Reads scene objects from JSON text into the test world's scene.
inline void LoadObjects(TestWorld& t, const std::string& json, const std::string& file = "Scene.json") {
    ObjectReader reader(t.TheWorld, file);
    reader.ReadObjects(Value::parse(json), t.MainScene, nullptr);
    reader.Finish();
}

} // namespace pw::test
