#pragma once

#include "game/minigames/phone/DialogueStep.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"

#include <string>
#include <vector>

namespace pw {
class ScrollView;
class StateMachine;
} // namespace pw

namespace pw::game {

class DialogueBehaviour;
class PhoneMessage;

// A phone chat: a scripted conversation of numbered steps on a messaging screen. Each step
// offers its answer options in the option bubbles ("StartExternal" goes to the chat's state
// machine); the option tapped (SpawnMessage) is posted as the player's own message and typed;
// the other side may then show its typing indicator for 1.5 to 3 s and reply; then the next
// step's options appear. After the last step "EndGameExternal" goes to the state machine.
//
// Every text is a term of the localisation tables, P = LocalizeIdPrefix, s = the step, i = the
// option, r = the reply, all from 0:
//   option i of step s          P + "98_" + s + "_" + i
//   the player's message for i  P + "97_" + s + "_" + i
//   the reply of step s         P + "99_" + s + "_" + r
// Right-to-left text is reordered for display; text lengths count UTF-16 units.
class PhoneGameHandler : public Component {
    PW_TYPE(PhoneGameHandler)
public:
    static constexpr const char* StartEvent = "StartExternal";
    static constexpr const char* EndEvent = "EndGameExternal";

    // The player's own message (carries a PhoneMessage).
    AssetRef<Template> MessageTemplate;
    // The other side's message (carries a PhoneMessage).
    AssetRef<Template> ReplyTemplate;
    // A new-message notice that pops in at start and shrinks away at the player's first answer.
    Ref<Object> NewMessagePopIn;
    // Messages are added here; its grandparent carries the scroll view.
    Ref<Object> ConversationParent;
    // The phone screen's scroll view, scrolled at start.
    Ref<ScrollView> ScrollRectMother;
    // How far from the bottom the start-up scroll begins (0..1); default 0.9.
    float ScrollStartPos = 0.9f;
    // Seconds per character of replies; own messages type 4 times slower. Default 0.04.
    float TextWriteSpeed = 0.04f;
    // The option bubbles: option i uses bubble i.
    std::vector<Ref<DialogueBehaviour>> DialogueBehaviours;
    std::vector<DialogueStep> DialogueSteps;
    // Prefix of every term of this chat; default "testid".
    std::string LocalizeIdPrefix = "testid";
    // Hooks for sounds and animations, raised immediately at the moments their names say.
    DesignerEvent WriteOwnStartEvent;
    DesignerEvent WriteOwnEndEvent;
    DesignerEvent PreWriteOtherEvent;
    DesignerEvent WriteOtherStartEvent;
    DesignerEvent WriteOtherEndEvent;
    DesignerEvent OptionSelectEvent;

    static void Describe(TypeBuilder<PhoneGameHandler>& t);

    // Restarts the conversation at step 0.
    void InitGame();
    // Posts the player's message for option i of the current step (while options are offered).
    void SpawnMessage(int i);
    void OnOwnMessageEnd();
    void OnOtherMessageEnd();
    // Advances once, the first time only.
    void OnPhoneMessageEndEvent();
    void ShowNextDialogueStep(int step);
    void MoveScrollToBottom();

    // The term ids of the current step.
    std::string OptionTerm(int i) const;
    std::string OwnTerm(int i) const;
    std::string ReplyTerm(int r) const;

    int CurrentStep() const { return _currentStep; }
    int SelectedIndex() const { return selectedIndex; }
    float GetAnswerTime() const { return AnswerTime; }
    float GetReplyTime() const { return ReplyTime; }
    float RandomReplyWait() const { return _randomReplyWait; }
    bool OptionsOffered() const { return _optionsOffered; }

    void OnFirstFrame() override;

private:
    std::string Label() const;
    std::string Term(const char* code, int index) const;
    std::string Translation(const std::string& term) const;
    void SpawnReplyMessage();
    // Clones a message template under the conversation; nullptr after a logged error.
    PhoneMessage* MakeMessage(const AssetRef<Template>& templ, const char* field);
    void SendToMachine(const char* event);

    bool _noticeGone = false;
    Routine DelayOptions();

    float _delayOptionsColliders = 1.0f;
    bool _autoStart = true;
    Ref<StateMachine> _stateMachine;
    int _currentStep = 0;
    int selectedIndex = 0;
    float ReplyTime = 0.0f;
    float AnswerTime = 0.0f;
    float _randomReplyWait = 0.0f;
    int _conversationState = 0;
    bool _optionsOffered = false;
    bool _reportedNoScroll = false;
};

} // namespace pw::game
