#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw {
class RichText;
class UIRect;
} // namespace pw

namespace pw::game {

class PhoneGameHandler;

// One message of a phone chat, made from the chat's own-message or reply template. It pops in,
// shows its typing indicator (_loadingObject) for WaitWriteTime seconds, then types its text
// over TextAnimDuration seconds of real time and tells the chat when it is done. A press of the
// primary button once two characters show completes it at once. A message ends exactly once.
class PhoneMessage : public Component {
    PW_TYPE(PhoneMessage)
public:
    enum class Type { OWN = 0, OTHER = 1 };
    PW_NESTED_ENUM(Type, {"OWN", 0}, {"OTHER", 1})

    // The typing indicator, shown until the text starts.
    Ref<Object> _loadingObject;
    // The text part, hidden until the text starts.
    Ref<Object> _textObject;
    // Seconds the typing takes; default 2, set by the chat.
    float TextAnimDuration = 2.0f;
    // Seconds the typing indicator shows first; default 1.2, set by the chat.
    float WaitWriteTime = 1.2f;
    Type MessageType = Type::OWN;

    static void Describe(TypeBuilder<PhoneMessage>& t);

    void SetController(PhoneGameHandler* p);
    // Sets the term of the text field's LocalizedText.
    void SetLocalizedId(const std::string& s);
    // Starts the message with its content (already translated): after WaitWriteTime the
    // indicator gives way to the typing.
    void SetContent(const std::string& s);
    // Pops the message in from nothing.
    void Init();
    // Hides the indicator and starts the typing.
    void WriteText();

    int TotalVisibleCharacters() const { return totalVisibleCharacters; }
    bool Ended() const { return _ended; }
    bool TextStartedToFadeIn() const { return _textStartedToFadeIn; }
    RichText* TextField();

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine AnimText();
    void OnEndEvent();
    std::string Label() const;

    Ref<UIRect> _rect;
    Ref<RichText> _tmpField;
    Ref<PhoneGameHandler> _controller;
    bool _textStartedToFadeIn = false;
    bool _canSkip = false;
    int totalVisibleCharacters = 0;
    bool _writing = false;
    bool _ended = false;
    bool _reportedNoField = false;
};

} // namespace pw::game
