/*
 * Decides which panels and content objects are active as the story moves. Init sets the starting
 * state, runs the window routine once and subscribes to the sequencer; after that each step notice
 * stores the step and starts ManagePanels again. That routine spreads its work over frames and
 * ends by checking the override rules. While _isOnOverrideStep is set, TogglePanel refuses
 * changes, which is what freezes the window even for routines already under way.
 */
#include "game/story/PanelManager.h"

#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(PanelManager, Component)

void PanelManager::PanelOverrideRule::Describe(RecordBuilder<PanelOverrideRule>& r) {
    r.Field("BeginStep", &PanelOverrideRule::BeginStep)
        .Field("EndStep", &PanelOverrideRule::EndStep)
        .Field("ActivatePanels", &PanelOverrideRule::ActivatePanels)
        .Field("DeactivatePanels", &PanelOverrideRule::DeactivatePanels);
}

void PanelManager::Describe(TypeBuilder<PanelManager>& t) {
    t.Field("ContentContainer", &PanelManager::ContentContainer)
        .Field("OverrideRules", &PanelManager::OverrideRules)
        .Field("_panelList", &PanelManager::_panelList)
        .Field("_contentList", &PanelManager::_contentList);
}

void PanelManager::OnFirstFrame() {
    Init();
}

void PanelManager::Init() {
    if (!ContentContainer) {
        ContentContainer = Ref<Object>(GetWorld().FindObject("Content"));
    }
    const Object& self = GetObject();
    for (std::size_t i = 1; i < _panelList.size(); ++i) {
        // Children are matched to _panelList by index, so their order has to agree. A child that
        // is already inactive is skipped, and its content object is then left as it is.
        Object* child = self.Child(i);
        if (child != nullptr && child->ActiveSelf()) {
            SetPanelAndContent(static_cast<int>(i), false);
        }
    }
    SetPanelAndContent(0, true);
    // Started before the sequencer is looked up, so the opening panels are prepared even in a
    // scene without one.
    StartRoutine(ManagePanels());

    StepSequencer* sequencer = StepSequencer::Find(&self);
    if (sequencer == nullptr) {
        Log::Error("PanelManager on " + self.Path() + ": no step sequencer in the scene to follow");
        return;
    }
    _sequencer = Ref<StepSequencer>(sequencer);
    _subscription = sequencer->StepChanged.Subscribe(
        [this](int oldStep, int newStep) { HandleTargetStepChanged(oldStep, newStep); });
}

void PanelManager::OnDisable() {
    StopListening();
}

void PanelManager::OnDestroy() {
    StopListening();
}

void PanelManager::StopListening() {
    // Zero means no subscription, so OnDestroy after OnDisable does nothing more. The handler
    // captures this and must be removed before the manager goes away.
    if (_subscription != 0) {
        if (StepSequencer* sequencer = _sequencer.Get()) {
            sequencer->StepChanged.Unsubscribe(_subscription);
        }
    }
    _subscription = 0;
    _sequencer.Reset();
}

void PanelManager::HandleTargetStepChanged(int /*oldStep*/, int newStep) {
    _currentStep = newStep;
    // Each notice starts its own window; several may run at once.
    StartRoutine(ManagePanels());
}

Routine PanelManager::ManagePanels() {
    // During an override the window is left alone and the rules are checked at once, without the
    // three-frame wait, so that an end step can release it.
    if (_isOnOverrideStep) {
        HandleOverrideRules();
        co_return;
    }
    int front = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const int count = static_cast<int>(_panelList.size());
        for (int i = 0; i < count; ++i) {
            if (IsPanelActive(i) && i > front) {
                front = i;
            }
        }
        // With only panel 0 active and only its camera on, the first pass turns on panel 1 and the
        // second panel 2. The third finds front at 2 and camera 1 off, so it stops there. The max
        // lets panel 0 stand for itself, and the min keeps the index on the last panel at the end.
        if (count > 0 && IsCameraEnabled(std::max(0, front - 1))) {
            TogglePanel(std::min(front + 1, count - 1), true);
        }
        co_await EndOfFrame();
    }
    // With front at 5, panels 0 to 2 may be switched off and 3 to 5 are kept. A panel whose camera
    // is still on stays active.
    for (int i = 0; i < front - 2; ++i) {
        if (IsPanelActive(i) && !IsCameraEnabled(i)) {
            TogglePanel(i, false);
        }
    }
    HandleOverrideRules();
}

void PanelManager::HandleOverrideRules() {
    // This is the step at the time of the check, which may be later than the one that started the
    // routine.
    const int s = _currentStep;
    for (const PanelOverrideRule& rule : OverrideRules) {
        // Steps are compared for equality, so going straight from 12 to 14 does not start a rule
        // that begins at 13.
        if (s == rule.BeginStep) {
            for (const Ref<Object>& panel : rule.DeactivatePanels) {
                if (int index = IndexOfPanel(panel.Get()); index >= 0) {
                    TogglePanel(index, false);
                }
            }
            // Activation comes second, so a panel named in both lists ends up on.
            for (const Ref<Object>& panel : rule.ActivatePanels) {
                if (int index = IndexOfPanel(panel.Get()); index >= 0) {
                    TogglePanel(index, true);
                }
            }
            // Set only after the switches above, because TogglePanel ignores calls once it is
            // true.
            _isOnOverrideStep = true;
        } else if (s == rule.EndStep && _isOnOverrideStep) {
            _isOnOverrideStep = false;
            Log::Info("On the end step");
            // The flag is cleared first, so this new routine runs the normal window for the
            // current step.
            StartRoutine(ManagePanels());
        }
    }
}

void PanelManager::TogglePanel(int index, bool state) {
    if (_isOnOverrideStep) {
        return;
    }
    SetPanelAndContent(index, state);
}

void PanelManager::SetPanelAndContent(int index, bool state) {
    const std::string where = "PanelManager on " + GetObject().Path();
    // Each list is checked on its own: a missing content entry is logged, but the panel itself is
    // still switched.
    const auto apply = [&](const std::vector<Ref<Object>>& list, const char* name) {
        if (index < 0 || index >= static_cast<int>(list.size())) {
            Log::Error(where + ": panel " + std::to_string(index) + " is outside " + name + " (" +
                       std::to_string(list.size()) + " entries)");
            return;
        }
        Object* object = list[static_cast<std::size_t>(index)].Get();
        if (object == nullptr) {
            Log::Error(where + ": " + name + " entry " + std::to_string(index) + " is not set");
            return;
        }
        object->SetActive(state);
    };
    apply(_panelList, "_panelList");
    apply(_contentList, "_contentList");
}

// The index is not checked here; callers must keep it within _panelList.
bool PanelManager::IsPanelActive(int index) const {
    const Object* panel = _panelList[static_cast<std::size_t>(index)].Get();
    return panel != nullptr && panel->ActiveSelf();
}

bool PanelManager::IsCameraEnabled(int index) {
    Object* panel = _panelList[static_cast<std::size_t>(index)].Get();
    if (panel == nullptr) {
        return false;
    }
    Component* camera = nullptr;
    // The camera named by the Panel component comes first; a Camera on the same object is the
    // fallback.
    if (Panel* p = panel->Get<Panel>()) {
        camera = p->GetCamera();
    }
    if (camera == nullptr) {
        camera = panel->Get<Camera>();
    }
    if (camera == nullptr) {
        // The insert succeeds only the first time for an index, which keeps this repeated check
        // from filling the log.
        if (_reportedNoCamera.insert(index).second) {
            Log::Error("PanelManager on " + GetObject().Path() + ": panel " + panel->Path() +
                       " has no camera");
        }
        return false;
    }
    return camera->IsEnabled();
}

int PanelManager::IndexOfPanel(const Object* panel) const {
    if (panel == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < _panelList.size(); ++i) {
        if (_panelList[i].Get() == panel) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace pw::game
