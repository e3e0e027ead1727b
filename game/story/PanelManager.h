#pragma once

#include "platform/core/Component.h"

#include <set>
#include <vector>

namespace pw {
class StepSequencer;
}

namespace pw::game {

// Keeps only a moving window of a scene's panels (and their content objects) active. At start
// only the first panel is on; as the story advances, the panel after the frontmost active one
// is switched on ahead of time once the panel behind that front is in view, and panels more
// than two places behind the front are switched off once their cameras are off. A panel is in
// view while its camera component is enabled (the step sequencer switches the cameras).
//
// Override rules fix the panel set for a step range: when a step-changed notice brings the
// story to a rule's BeginStep, its panels are switched and the window freezes until a notice
// brings it to an EndStep.
//
// The manager follows the story from its first frame; being disabled ends that for good.
class PanelManager : public Component {
    PW_TYPE(PanelManager)
public:
    struct PanelOverrideRule {
        // Step at which the rule takes over. Default 13.
        int BeginStep = 13;
        // Step at which the rule is released. Default 37.
        int EndStep = 37;
        // Members of _panelList switched on at BeginStep.
        std::vector<Ref<Object>> ActivatePanels;
        // Members of _panelList switched off at BeginStep.
        std::vector<Ref<Object>> DeactivatePanels;

        static void Describe(RecordBuilder<PanelOverrideRule>& r);
    };

    // The scene's content root; when not set, the object named "Content" is looked up on the
    // first frame and kept here.
    Ref<Object> ContentContainer;
    std::vector<PanelOverrideRule> OverrideRules;

    static void Describe(TypeBuilder<PanelManager>& t);

    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The new step of the last step-changed notice (0 before any).
    int CurrentStep() const { return _currentStep; }
    // Whether an override rule is in force.
    bool IsOnOverrideStep() const { return _isOnOverrideStep; }

private:
    void Init();
    void HandleTargetStepChanged(int oldStep, int newStep);
    // The window routine: three passes, one per frame, then the panels far behind are let go.
    Routine ManagePanels();
    void HandleOverrideRules();
    // Sets panel index and its content to state, unless an override is in force.
    void TogglePanel(int index, bool state);
    void SetPanelAndContent(int index, bool state);
    bool IsPanelActive(int index) const;
    bool IsCameraEnabled(int index);
    int IndexOfPanel(const Object* panel) const;
    void StopListening();

    // The panels in story order, each with a camera; expected to be the manager's children.
    std::vector<Ref<Object>> _panelList;
    // The content object of each panel, parallel to _panelList.
    std::vector<Ref<Object>> _contentList;
    int _currentStep = 0;
    bool _isOnOverrideStep = false;

    Ref<StepSequencer> _sequencer;
    int _subscription = 0;
    // Panels already reported as having no camera, so a bad panel is named once.
    std::set<int> _reportedNoCamera;
};

} // namespace pw::game
