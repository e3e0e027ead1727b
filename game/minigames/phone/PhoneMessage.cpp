/*
 * Plays one message from its pop-in to its end and then hands control back to the
 * PhoneGameHandler. SetContent schedules WriteText, which swaps the indicator for the text and
 * starts AnimText; that reveals the characters and finishes in OnEndEvent. A press seen in OnFrame
 * leads to the same OnEndEvent early. _writing and _ended are never cleared, so each message needs
 * an object of its own.
 */
#include "game/minigames/phone/PhoneMessage.h"

#include "game/minigames/phone/PhoneGameHandler.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loc/LocalizedText.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(PhoneMessage, Component)

void PhoneMessage::Describe(TypeBuilder<PhoneMessage>& t) {
    t.Field("_loadingObject", &PhoneMessage::_loadingObject)
        .Field("_textObject", &PhoneMessage::_textObject)
        .Field("TextAnimDuration", &PhoneMessage::TextAnimDuration)
        .Field("WaitWriteTime", &PhoneMessage::WaitWriteTime)
        .Field("MessageType", &PhoneMessage::MessageType);
    // SetContent schedules WriteText by this name, so the strings must match.
    t.Method("SetLocalizedId", &PhoneMessage::SetLocalizedId)
        .ArgAs(0, FieldRole::NamesTerm())
        .Method("SetContent", &PhoneMessage::SetContent)
        .Method("Init", &PhoneMessage::Init)
        .Method("WriteText", &PhoneMessage::WriteText);
}

std::string PhoneMessage::Label() const {
    return "PhoneMessage on '" + GetObject().Path() + "'";
}

// Looks the field up on first use, since the chat calls SetLocalizedId right after cloning,
// possibly before OnFirstFrame. A failed search is repeated on the next call, but logged once.
RichText* PhoneMessage::TextField() {
    if (!_tmpField) {
        _tmpField = Ref<RichText>(GetObject().GetInChildren<RichText>(true));
    }
    if (!_tmpField && !_reportedNoField) {
        _reportedNoField = true;
        Log::Error(Label() + ": no RichText below the message; its text cannot show");
    }
    return _tmpField.Get();
}

void PhoneMessage::SetController(PhoneGameHandler* p) {
    _controller = Ref<PhoneGameHandler>(p);
}

void PhoneMessage::SetLocalizedId(const std::string& s) {
    RichText* field = TextField();
    LocalizedText* localized = field != nullptr ? field->GetObject().Get<LocalizedText>() : nullptr;
    if (localized == nullptr) {
        Log::Error(Label() + ": SetLocalizedId('" + s +
                   "') needs a RichText with a LocalizedText below the message");
        return;
    }
    localized->SetTerm(s);
}

void PhoneMessage::SetContent(const std::string& s) {
    // Just the length is kept, to pace the typing; the text is not stored or shown from here.
    totalVisibleCharacters = TextMarkup::Utf16Length(s);
    if (MessageType == Type::OTHER) {
        if (PhoneGameHandler* handler = _controller.Get()) {
            handler->PreWriteOtherEvent.Raise();
        }
    }
    CallLater("WriteText", WaitWriteTime);
}

void PhoneMessage::OnFirstFrame() {
    _rect = Ref<UIRect>(GetObject().Get<UIRect>());
    // The typing may already have begun when the message was made late in a frame.
    if (!_writing) {
        if (Object* loading = _loadingObject.Get()) {
            loading->SetActive(true);
        }
        if (Object* text = _textObject.Get()) {
            text->SetActive(false);
        }
    }
    TextField();
    Init();
}

void PhoneMessage::Init() {
    Object& self = GetObject();
    self.SetLocalScale(Vec3(0.0f));
    tween::Scale(self, Vec3(1.0f), 0.7f).SetEase(Ease::OutBack);
}

void PhoneMessage::WriteText() {
    // A second call would run two AnimText routines on the same field, or restart a finished
    // message.
    if (_writing || _ended) {
        return;
    }
    _writing = true;
    if (Object* loading = _loadingObject.Get()) {
        loading->SetActive(false);
    }
    if (Object* text = _textObject.Get()) {
        text->SetActive(true);
    }
    StartRoutine(AnimText());
}

Routine PhoneMessage::AnimText() {
    // 25 characters in 4 seconds give 0.16 seconds each. An empty text skips the division and the
    // loop and ends at once.
    const double step = totalVisibleCharacters > 0 ? TextAnimDuration / totalVisibleCharacters : 0.0;
    if (PhoneGameHandler* handler = _controller.Get()) {
        (MessageType == Type::OTHER ? handler->WriteOtherStartEvent : handler->WriteOwnStartEvent).Raise();
    }
    _canSkip = true;
    int shown = 0;
    // For three characters n runs from 0 to 3 with a wait after each, so the text starts out blank
    // and the message ends one step after the last character appears.
    for (int n = 0; shown < totalVisibleCharacters; ++n) {
        if (RichText* field = TextField()) {
            field->SetMaxVisibleCharacters(n);
        }
        shown = n;
        // Opens the skip in OnFrame; earlier presses are ignored.
        if (n >= 2) {
            _textStartedToFadeIn = true;
        }
        co_await WaitRealSeconds(step);
    }
    if (_canSkip) {
        OnEndEvent();
    }
}

void PhoneMessage::OnFrame() {
    if (!_textStartedToFadeIn || !_canSkip) {
        return;
    }
    // A press must not complete a message whose text is hidden, for example while the chat is
    // inactive.
    Object* text = _textObject.Get();
    if (text == nullptr || !text->ActiveInHierarchy() ||
        !GetWorld().Get<Input>().ButtonDown(PointerButton::Primary)) {
        return;
    }
    _canSkip = false;
    if (RichText* field = TextField()) {
        field->SetMaxVisibleCharacters(field->CharacterCount());
    }
    TextAnimDuration = 0.0f;
    // Without this AnimText would go on and set the visible count back to its own n.
    StopAllRoutines();
    OnEndEvent();
}

void PhoneMessage::OnEndEvent() {
    if (_ended) {
        return;
    }
    // Set before the handler is called, so that nothing it triggers can end this message again and
    // advance the chat twice.
    _ended = true;
    _canSkip = false;
    // Uses the field's own count, which may differ from the UTF-16 length that paced the typing.
    if (RichText* field = TextField()) {
        field->SetMaxVisibleCharacters(field->CharacterCount());
    }
    PhoneGameHandler* handler = _controller.Get();
    if (handler == nullptr) {
        return;
    }
    // The handler moves on before the end event is raised. Listeners of WriteOwnEndEvent therefore
    // run when a reply has already been spawned, and those of WriteOtherEndEvent when the next
    // step has been shown or EndEvent sent.
    if (MessageType == Type::OTHER) {
        handler->OnOtherMessageEnd();
        handler->WriteOtherEndEvent.Raise();
    } else {
        handler->OnOwnMessageEnd();
        handler->WriteOwnEndEvent.Raise();
    }
}

} // namespace pw::game
