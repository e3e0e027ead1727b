#pragma once

#include "platform/core/Asset.h"
#include "platform/fsm/StateMachine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <cstdio>
#include <memory>
#include <string>

namespace pw::game::test {

// A test world for pointer feedback and handling: the project's layers ("Draggable" is 8,
// "RagdollNoCollision" 9), a 1280 x 720 screen, and a view centred on the origin from z = -10
// with half-height 5, which is also what the pointer dispatcher uses without a camera.
struct PointerWorld {
    PointerWorld() {
        W().Project().Layers = {"Normal", "Effects",   "PointerSkip",       "", "", "Screen", "",
                                "",       "Draggable", "RagdollNoCollision"};
        input = &W().Get<Input>();
    }

    World& W() { return t.TheWorld; }

    // Screen pixel (origin top-left) of a world point in the view.
    static Vec2 Px(Vec2 world) {
        const float aspect = 1280.0f / 720.0f;
        return {(world.x / (5.0f * aspect) + 1.0f) * 0.5f * 1280.0f, (1.0f - world.y / 5.0f) * 0.5f * 720.0f};
    }

    // Input actions that take effect in the next frame.
    void Act(const std::string& kind, Vec2 px) {
        char line[128];
        std::snprintf(line, sizeof line, "%.6f %s %.3f %.3f\n", t.Now(), kind.c_str(), px.x, px.y);
        input->LoadScriptText(line, "test.txt");
    }
    void Down(Vec2 px) { Act("down", px); }
    void Move(Vec2 px) { Act("move", px); }
    void Up(Vec2 px) { Act("up", px); }
    // Down in one frame, up in the next.
    void Tap(Vec2 px) {
        Down(px);
        t.Step();
        Up(px);
        t.Step();
    }

    Camera* MakeCamera(const std::string& name, Object* parent = nullptr) {
        Object* o = t.Make(name, parent);
        o->SetPosition(Vec3(0.0f, 0.0f, -10.0f));
        return o->Add<Camera>();
    }

    // A template asset made in code.
    AssetRef<Template> MakeTemplate(const std::string& path, const std::string& json) {
        auto templ = std::make_shared<Template>();
        templ->Data = Value::parse(json);
        W().Assets().Add(path, templ);
        return AssetRef<Template>(W().Assets().Load<Template>(path));
    }

    int CountNamed(const std::string& name) {
        int n = 0;
        for (Object* o : W().AllObjects(true)) {
            n += o->Name() == name && !o->IsDestroyed() ? 1 : 0;
        }
        return n;
    }

    // A state machine that moves S0 -> S1 -> S2 ... on each event, so its state counts them.
    StateMachine* MakeCounter(const std::string& name, const std::string& event, int states = 6) {
        auto* m = t.Make(name)->Add<StateMachine>();
        for (int i = 0; i < states; ++i) {
            m->AddState("S" + std::to_string(i));
        }
        for (int i = 0; i + 1 < states; ++i) {
            m->AddTransition("S" + std::to_string(i), event, "S" + std::to_string(i + 1));
        }
        return m;
    }

    pw::test::TestWorld t;
    Input* input = nullptr;
};

} // namespace pw::game::test
