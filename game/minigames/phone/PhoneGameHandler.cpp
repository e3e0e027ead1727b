/*
 * Drives the chat as a chain of callbacks around _currentStep. ShowNextDialogueStep offers the
 * options, SpawnMessage posts the chosen one, and the cloned PhoneMessage calls OnOwnMessageEnd
 * once its text is complete. That either spawns a reply, whose end calls OnOtherMessageEnd, or
 * reaches OnOtherMessageEnd after a delay; there the step advances and the next round starts or
 * EndEvent is sent. Nothing polls for progress, so a message that cannot be made must have its end
 * callback called by hand, or the chat would stop.
 */
#include "game/minigames/phone/PhoneGameHandler.h"

// StepSequencer.h (reached through the dialogue bubble's audio) needs Panel complete.
#include "platform/comic/Panel.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/minigames/phone/PhoneMessage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fsm/StateMachine.h"
#include "platform/loc/Localization.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UITweens.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(PhoneGameHandler, Component)

void PhoneGameHandler::Describe(TypeBuilder<PhoneGameHandler>& t) {
    t.Field("MessageTemplate", &PhoneGameHandler::MessageTemplate)
        .Field("ReplyTemplate", &PhoneGameHandler::ReplyTemplate)
        .Field("NewMessagePopIn", &PhoneGameHandler::NewMessagePopIn)
        .Field("ConversationParent", &PhoneGameHandler::ConversationParent)
        .Field("ScrollRectMother", &PhoneGameHandler::ScrollRectMother)
        .Field("ScrollStartPos", &PhoneGameHandler::ScrollStartPos)
        .Field("TextWriteSpeed", &PhoneGameHandler::TextWriteSpeed)
        .Field("DialogueBehaviours", &PhoneGameHandler::DialogueBehaviours)
        .Field("DialogueSteps", &PhoneGameHandler::DialogueSteps)
        .Field("LocalizeIdPrefix", &PhoneGameHandler::LocalizeIdPrefix)
        .Field("WriteOwnStartEvent", &PhoneGameHandler::WriteOwnStartEvent)
        .Field("WriteOwnEndEvent", &PhoneGameHandler::WriteOwnEndEvent)
        .Field("PreWriteOtherEvent", &PhoneGameHandler::PreWriteOtherEvent)
        .Field("WriteOtherStartEvent", &PhoneGameHandler::WriteOtherStartEvent)
        .Field("WriteOtherEndEvent", &PhoneGameHandler::WriteOtherEndEvent)
        .Field("OptionSelectEvent", &PhoneGameHandler::OptionSelectEvent);
    // CallLater in OnFirstFrame asks for InitGame by this name, so the two strings must stay
    // equal.
    t.Method("InitGame", &PhoneGameHandler::InitGame)
        .Method("SpawnMessage", &PhoneGameHandler::SpawnMessage)
        .Method("OnOwnMessageEnd", &PhoneGameHandler::OnOwnMessageEnd)
        .Method("OnOtherMessageEnd", &PhoneGameHandler::OnOtherMessageEnd)
        .Method("OnPhoneMessageEndEvent", &PhoneGameHandler::OnPhoneMessageEndEvent)
        .Method("MoveScrollToBottom", &PhoneGameHandler::MoveScrollToBottom);
}

std::string PhoneGameHandler::Label() const {
    return "PhoneGameHandler on '" + GetObject().Path() + "'";
}

// With the prefix "testid", step 2, code "98_" and index 1 the result is "testid98_2_1". The step
// is read from _currentStep, so a term has to be built before the step advances.
std::string PhoneGameHandler::Term(const char* code, int index) const {
    return LocalizeIdPrefix + code + std::to_string(_currentStep) + "_" + std::to_string(index);
}

std::string PhoneGameHandler::OptionTerm(int i) const {
    return Term("98_", i);
}

std::string PhoneGameHandler::OwnTerm(int i) const {
    return Term("97_", i);
}

std::string PhoneGameHandler::ReplyTerm(int r) const {
    return Term("99_", r);
}

// Both callers use the result for its length and hand it to SetContent, which also just measures
// it. The message itself gets its text through the term passed to SetLocalizedId.
std::string PhoneGameHandler::Translation(const std::string& term) const {
    TranslateOptions options;
    options.FixRightToLeft = true;
    options.MaxLineLength = 0;
    options.IgnoreRightToLeftNumbers = true;
    options.ApplyParameters = false;
    return GetWorld().Get<Localization>().Translate(term, options);
}

// A missing machine is logged and the chat carries on without it.
void PhoneGameHandler::SendToMachine(const char* event) {
    if (StateMachine* machine = _stateMachine.Get()) {
        machine->SendEvent(event);
    } else {
        Log::Error(Label() + ": no StateMachine on the same object; \"" + event + "\" is not sent");
    }
}

void PhoneGameHandler::OnFirstFrame() {
    // Must be set before the first step is shown, because SendToMachine reads this reference.
    _stateMachine = Ref<StateMachine>(Get<StateMachine>());
    for (const Ref<DialogueBehaviour>& bubble : DialogueBehaviours) {
        if (bubble) {
            bubble->GetObject().SetActive(false);
        }
    }
    if (ScrollView* view = ScrollRectMother.Get()) {
        if (Object* popIn = NewMessagePopIn.Get()) {
            popIn->SetLocalScale(Vec3(0.0f));
            tween::Scale(*popIn, Vec3(1.0f), 1.0f).SetEase(Ease::OutBack);
        }
        // The position counts from the bottom: a ScrollStartPos of 0.9 starts at 0.1, and the
        // tween then takes it to 0 in 2 seconds. OutBack overshoots, so the value briefly passes 0
        // before it settles.
        view->SetVerticalNormalizedPosition(1.0f - ScrollStartPos);
        GetWorld()
            .Get<Tweens>()
            .To<float>(
                view, [view] { return view->VerticalNormalizedPosition(); },
                [view](float y) { view->SetVerticalNormalizedPosition(y); }, 0.0f, 2.0f)
            .SetEase(Ease::OutBack);
    }
    if (_autoStart) {
        CallLater("InitGame", 1.0f);
    }
}

void PhoneGameHandler::InitGame() {
    _currentStep = 0;
    ShowNextDialogueStep(_currentStep);
}

// Callers pass _currentStep as step, and this has to stay so: the bounds and the option count come
// from the argument, but the terms and the skipping of a step use the member. All bubbles are
// hidden first, so a step with fewer options than the last leaves no old ones on screen.
void PhoneGameHandler::ShowNextDialogueStep(int step) {
    for (const Ref<DialogueBehaviour>& bubble : DialogueBehaviours) {
        if (DialogueBehaviour* b = bubble.Get()) {
            b->GetObject().SetActive(false);
            b->EnableCollider(false);
        }
    }
    // OnOtherMessageEnd checks the range before it calls, so the chat's own flow gets here when
    // InitGame runs with an empty DialogueSteps.
    if (step < 0 || step >= static_cast<int>(DialogueSteps.size())) {
        Log::Warning(Label() + ": DialogueSteps has no step " + std::to_string(step) + "; the chat ends");
        SendToMachine(EndEvent);
        return;
    }
    // Options without a bubble are dropped: five options with three bubbles offer options 0 to 2.
    const int options =
        std::min(static_cast<int>(DialogueSteps[static_cast<std::size_t>(step)].OptionFullStrings.size()),
                 static_cast<int>(DialogueBehaviours.size()));
    if (options == 0) {
        // Nothing to tap would leave the chat waiting for ever: the step passes as if answered.
        Log::Warning(Label() + ": DialogueSteps[" + std::to_string(step) +
                     "] offers no options (or there are no DialogueBehaviours); the step is skipped");
        // OnOtherMessageEnd raises _currentStep and calls back into this method, so several empty
        // steps in a row are passed in nested calls. The recursion ends because the step rises
        // each time until an offered step or the end of the list.
        _optionsOffered = false;
        OnOtherMessageEnd();
        return;
    }
    for (int i = 0; i < options; ++i) {
        DialogueBehaviour* bubble = DialogueBehaviours[static_cast<std::size_t>(i)].Get();
        if (bubble == nullptr) {
            Log::Error(Label() + ": DialogueBehaviours[" + std::to_string(i) + "] is not set");
            continue;
        }
        bubble->GetObject().SetActive(true);
        bubble->SetTextAnimationSpeed(0.0f);
        bubble->SetLocalizedId(OptionTerm(i));
        bubble->ScaleIn();
    }
    // Set before the event goes out, so that a SpawnMessage made in response to it is accepted.
    _optionsOffered = true;
    SendToMachine(StartEvent);
}

// On nullptr the caller must still move the chat on, since no message will report its end.
PhoneMessage* PhoneGameHandler::MakeMessage(const AssetRef<Template>& templ, const char* field) {
    if (!templ) {
        Log::Error(Label() + ": " + field + " is not set; the message is left out");
        return nullptr;
    }
    Object* parent = ConversationParent.Get();
    if (parent == nullptr) {
        Log::Error(Label() + ": ConversationParent is not set; the message is left out");
        return nullptr;
    }
    Object* clone = GetWorld().Clone(*templ, parent);
    PhoneMessage* message = clone != nullptr ? clone->GetInChildren<PhoneMessage>(true) : nullptr;
    if (message == nullptr) {
        Log::Error(Label() + ": " + field + " '" + templ->Path() +
                   "' has no PhoneMessage; the message is left out");
        // A clone without a PhoneMessage would stay in the conversation and never type or end, so
        // it is removed again.
        if (clone != nullptr) {
            GetWorld().Destroy(clone);
        }
    }
    return message;
}

void PhoneGameHandler::SpawnMessage(int i) {
    // A second tap while the bubbles shrink would post a second answer to the same step.
    if (!_optionsOffered) {
        return;
    }
    // Stays false until ShowNextDialogueStep offers the options of a later step.
    _optionsOffered = false;
    // The first answer shows the new message was read: its notice goes.
    if (Object* popIn = NewMessagePopIn.Get(); popIn != nullptr && popIn->ActiveSelf() && !_noticeGone) {
        // The notice is still active during its 0.25 second shrink, so ActiveSelf alone would not
        // keep a second tween from starting. The callback looks the object up again because it may
        // be gone by then.
        _noticeGone = true;
        Ref<Object> notice(popIn);
        tween::Scale(*popIn, Vec3(0.0f), 0.25f).SetEase(Ease::InBack).OnComplete([notice] {
            if (Object* o = notice.Get()) {
                o->SetActive(false);
            }
        });
    }
    const std::string term = OwnTerm(i);
    const std::string text = Translation(term);
    selectedIndex = i;
    PhoneMessage* message = MakeMessage(MessageTemplate, "MessageTemplate");
    // With the default speed of 0.04, a text of 25 units takes 0.04 * 25 * 4 = 4 seconds.
    AnswerTime = TextWriteSpeed * static_cast<float>(TextMarkup::Utf16Length(text)) * 4.0f;
    // SetContent has to come last: it reads MessageType and schedules the typing with
    // WaitWriteTime at once. Values set after it would miss that moment.
    if (message != nullptr) {
        message->SetController(this);
        message->MessageType = PhoneMessage::Type::OWN;
        message->SetLocalizedId(term);
        message->WaitWriteTime = 0.0f;
        message->TextAnimDuration = AnswerTime;
        message->SetContent(text);
    }
    MoveScrollToBottom();
    for (const Ref<DialogueBehaviour>& bubble : DialogueBehaviours) {
        if (DialogueBehaviour* b = bubble.Get()) {
            b->ScaleOut();
        }
    }
    OptionSelectEvent.Raise();
    // Stands in for the call the message would have made at its end.
    if (message == nullptr) {
        OnOwnMessageEnd();
    }
}

// Reached from PhoneMessage when the player's text is complete. A _currentStep outside the list
// counts as a step without a reply.
void PhoneGameHandler::OnOwnMessageEnd() {
    const DialogueStep* step = _currentStep >= 0 && _currentStep < static_cast<int>(DialogueSteps.size())
                                   ? &DialogueSteps[static_cast<std::size_t>(_currentStep)]
                                   : nullptr;
    if (step != nullptr && !step->ReplyStrings.empty()) {
        SpawnReplyMessage();
    } else {
        StartRoutine(DelayOptions());
    }
}

// Keeps the player's message on screen for _delayOptionsColliders seconds before the next options,
// where no reply fills the pause.
Routine PhoneGameHandler::DelayOptions() {
    co_await WaitSeconds(_delayOptionsColliders);
    OnOtherMessageEnd();
}

// Relies on the check in OnOwnMessageEnd: _currentStep must be in range and ReplyStrings not
// empty, as the step is indexed here without a test. Stopping the routines cancels a pending
// DelayOptions, which would otherwise advance the step in addition to the reply's end.
void PhoneGameHandler::SpawnReplyMessage() {
    StopAllRoutines();
    PhoneMessage* message = MakeMessage(ReplyTemplate, "ReplyTemplate");
    const DialogueStep& step = DialogueSteps[static_cast<std::size_t>(_currentStep)];
    // Options may share replies. With two replies, option 1 gets reply 1, but option 2 gives 2 < 3
    // and falls back to reply 0. SelectedIndex() then reports 0 as well.
    if (static_cast<int>(step.ReplyStrings.size()) < selectedIndex + 1) {
        selectedIndex = 0;
    }
    const std::string term = ReplyTerm(selectedIndex);
    // Gives a wait between 1.5 and 3 seconds, during which the typing indicator shows.
    _randomReplyWait = Random::Range(0.0f, 1.5f) + 1.5f;
    const std::string text = Translation(term);
    ReplyTime = TextWriteSpeed * static_cast<float>(TextMarkup::Utf16Length(text));
    if (message == nullptr) {
        OnOtherMessageEnd();
        return;
    }
    message->SetController(this);
    message->MessageType = PhoneMessage::Type::OTHER;
    message->SetLocalizedId(term);
    message->TextAnimDuration = ReplyTime;
    message->WaitWriteTime = _randomReplyWait;
    message->SetContent(text);
}

// The shared end of a step, whether it had a reply, had none or was skipped. With three steps, the
// end of step 2 raises _currentStep to 3 and EndEvent is sent.
void PhoneGameHandler::OnOtherMessageEnd() {
    ++_currentStep;
    MoveScrollToBottom();
    if (_currentStep < static_cast<int>(DialogueSteps.size())) {
        ShowNextDialogueStep(_currentStep);
    } else {
        SendToMachine(EndEvent);
    }
}

// _conversationState lets this through once; InitGame does not reset it.
void PhoneGameHandler::OnPhoneMessageEndEvent() {
    if (_conversationState != 0) {
        return;
    }
    ++_currentStep;
    if (_currentStep < static_cast<int>(DialogueSteps.size())) {
        ShowNextDialogueStep(_currentStep);
    } else {
        SendToMachine(EndEvent);
    }
    _conversationState = 1;
}

// Finds the view from ConversationParent on each call and does not use ScrollRectMother. The
// warning is logged once, because this runs several times per conversation.
void PhoneGameHandler::MoveScrollToBottom() {
    Object* parent = ConversationParent.Get();
    Object* grandparent =
        parent != nullptr && parent->Parent() != nullptr ? parent->Parent()->Parent() : nullptr;
    ScrollView* view = grandparent != nullptr ? grandparent->Get<ScrollView>() : nullptr;
    if (view == nullptr) {
        if (!_reportedNoScroll) {
            _reportedNoScroll = true;
            Log::Warning(
                Label() +
                ": no ScrollView on the grandparent of ConversationParent; the chat does not scroll");
        }
        return;
    }
    uitween::NormalizedPosition(*view, Vec2(0.0f), 0.3f);
}

} // namespace pw::game
