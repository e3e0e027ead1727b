#pragma once

#include "game/audio/AudioType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIRect.h"

#include <functional>
#include <string>
#include <vector>

namespace pw {
class BoxCollider;
class CanvasGroup;
class RichText;
class Text;
class TextBase;
class Tween;
class UIRect;
} // namespace pw

namespace pw::game {

// A speech or thought bubble on a UI canvas. It stays hidden until one of its entrances runs:
// FadeIn (rise and fade), ScaleIn (grow from nothing), TextIn (text only; for a dialogue choice
// the preview fades and the tail grows) or ScaleInDialogueChoice (grow with the preview shown).
// It leaves by FadeOut or ScaleOut. Its text is revealed character by character over
// TextAnimDuration while the audio manager loops the voice clip of its audio type. A release of
// the primary pointer button anywhere completes the text of every active bubble whose reveal has
// once begun.
//
// Expected layout: this object carries a UIRect, a CanvasGroup and, optionally, a BoxCollider;
// Body is the object whose rectangle sizes the collider; in a dialogue choice Tail is the tail
// and Preview the preview, with its own CanvasGroup. Bubbles written before those fields were
// named leave them empty and keep the old order: the body is child 0, the tail child 1 and the
// preview child 3 of the body. The text is a Text or a RichText (with a LocalizedText) anywhere
// below.
class DialogueBehaviour : public Component {
    PW_TYPE(DialogueBehaviour)
public:
    using AudioType = game::AudioType;

    // Seconds of reveal per character of text when the duration follows the text's length.
    static constexpr float SecondsPerCharacter = 0.04f;
    // How far FadeIn raises the bubble above its creation height, in canvas units.
    static constexpr float RiseHeight = 30.0f;

    // The text duration follows the text's length (0.04 s per UTF-16 unit, divided by the
    // player's text speed preference); default true.
    bool DynamicDuration = true;
    // Seconds; the text duration at creation when DynamicDuration is off. Default 1.
    float ManualDuration = 1.0f;
    // Seconds of the entrance animations; default 1.
    float InAnimDuration = 1.0f;
    // Seconds of the exit animations; default 0.5.
    float OutAnimDuration = 0.5f;
    // A dialogue choice, with a preview and a tail (see TextIn); default false.
    bool IsDialogueChoice = false;
    // Seconds the current text reveal takes; worked out from the text, and others may set it.
    float TextAnimDuration = 0.0f;
    // The rich-text field; looked up again among the children at creation.
    Ref<RichText> _tmpField;
    // Which voice sound accompanies the text; default GirlTalk.
    AudioType audioType = AudioType::GirlTalk;
    // The bubble's body, whose rectangle sizes the click collider; empty: child 0.
    Ref<Object> Body;
    // A dialogue choice's tail, grown by TextIn; empty: child 1 of the body.
    Ref<Object> Tail;
    // A dialogue choice's preview, with its own CanvasGroup; empty: child 3 of the body.
    Ref<Object> Preview;

    static void Describe(TypeBuilder<DialogueBehaviour>& t);

    // Rise-and-fade entrance; the reveal starts at once.
    void FadeIn();
    // Waits delay seconds of game time, then FadeIn.
    void FadeInDelay(float delay);
    // Activates the bubble and grows it from nothing; the reveal starts halfway through. While a
    // bubble it overlaps on the same canvas is still leaving (ScaleOut, FadeOut), it waits hidden
    // until that one is gone.
    void ScaleIn();
    // Fully opaque at the current scale, the reveal starts at once; a dialogue choice hides its
    // preview, then grows its tail.
    void TextIn();
    // Grows a dialogue choice with its preview shown and its tail hidden; no text.
    void ScaleInDialogueChoice();
    // Sinks back to the creation height and fades out.
    void FadeOut();
    // Shrinks to nothing.
    void ScaleOut();
    // Writes the text (into the plain field if there is one, else the rich one). The duration is
    // not worked out again.
    void SetTextContent(const std::string& content);
    // Sets the localisation term of the rich-text field.
    void SetLocalizedId(const std::string& s);
    // Sets TextAnimDuration; exactly -1 derives it from the text last given.
    void SetTextAnimationSpeed(float spd);

    // Makes room for the player's text size (Fonts::TextScale): from its laid-out size the bubble
    // grows, with every fixed-size rectangle below it (body, text, tail, preview), just enough
    // for its text at the larger size to fit its box as it fits at the laid-out size (filling
    // no more of the box's width and height than then, or three quarters of each, so it keeps
    // clear of a round bubble's edge) and for its text field to show the text at that size, never beyond the
    // text size itself nor beyond its parent's rectangle (its panel, or the screen) less a margin and the
    // FadeIn rise; a grown bubble that would cross an edge moves back inside. A text size of 1 or less puts
    // the laid-out sizes and place back. Runs at creation, when enabled and when the text size or the text
    // changes.
    void FitToTextSize();
    // How much the bubble has grown for the text size (1: its laid-out size).
    float Growth() const { return _growth; }
    // Canvas units kept free between a grown bubble and its parent's edges.
    static constexpr float PanelMargin = 100.0f;

    // The collider takes the size of child 0's rectangle (depth 1).
    void ResizeBoxCollider();
    void EnableCollider(bool enabled);

    const std::string& ContentText() const { return _contentText; }
    bool TextStartedToFadeIn() const { return _textStartedToFadeIn; }
    float StartPosY() const { return _startPosY; }
    const Vec3& StartScale() const { return _startScale; }
    Text* TextField() const { return _textField.Get(); }
    RichText* RichTextField() const { return _tmpField.Get(); }
    CanvasGroup* Group() const { return _canvasGroup.Get(); }
    BoxCollider* ClickCollider() const { return _clickCollider.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Routine SetupText();
    Routine ScaleInAfter(float seconds);
    void StartScaleIn();
    // A ScaleIn still waiting for a neighbour to leave is dropped by a later exit or entrance.
    void CancelPendingEntrance();
    // Seconds until every bubble that overlaps this one and is leaving has gone; 0 for none.
    float LeavingNeighbourTime() const;
    // This bubble's rectangle at full size in its canvas's space; false off a canvas.
    bool CanvasBox(RectArea& box) const;
    Routine ShowText(float delay);
    Routine DelayFadeIn(float delay);

    // The two tweens that type the plain text field from nothing.
    void TypePlainText();
    // Hides the text before a reveal: stops the plain field's typing, or sets the rich field's
    // limit to 0.
    void ResetText();
    // The body: Body, else child 0 (nullptr when neither is there).
    Object* BodyObject();
    // Finds the tail, the preview and its group of a dialogue choice; false after a logged error.
    bool FindChoiceParts();
    void KillTransformTweens();
    void SetAlpha(float alpha);
    Tween* FadeAlpha(float end, float duration);
    Tween& MoveAnchoredY(float end, float duration);
    // The completion of the scale entrances: the collider takes the body's size and turns on.
    std::function<void()> ColliderOn();
    // Asks the audio manager for the voice sound of the text about to be revealed.
    void PlayVoice();
    void StopVoice();
    std::string Label() const;
    // The player's text speed preference (PlayerPreferences.h): typing times are divided by it.
    float TextSpeed() const;

    // A fixed-size rectangle below the bubble as laid out, which grows with it.
    struct GrowingPart {
        Ref<UIRect> Rect;
        Vec2 Size{0.0f};
        Vec2 Position{0.0f};
    };
    void RecordLayout();
    void ApplyGrowth(float growth);
    // The text field (plain or rich), and its whole text (a plain field holds what is typed).
    TextBase* TextBox() const;
    std::string WholeText() const;
    bool TextFits(Vec2 fill);
    // Places the bubble at its laid-out place, moved inside its parent's rectangle when grown.
    void PlaceInside();

    Ref<UIRect> _rect;
    std::vector<GrowingPart> _growingParts;
    Vec2 _laidOutSize{0.0f};
    Vec2 _laidOutPosition{0.0f};
    bool _hasLayout = false;
    float _growth = 1.0f;
    float _fittedTextScale = -1.0f;
    std::string _fittedText;
    // Game time at which a running exit ends; in the past when none runs.
    double _leavingUntil = -1.0;
    RoutineId _pendingEntrance = 0;
    Ref<CanvasGroup> _canvasGroup;
    Ref<BoxCollider> _clickCollider;
    Ref<Text> _textField;
    float _startPosY = 0.0f;
    Vec3 _startScale{1.0f};
    std::string _contentText;
    bool _textStartedToFadeIn = false;
    bool _debugSkip = true;
    // Enabled, with the text set-up of that frame still to run.
    bool _textSetupPending = false;
    Ref<Object> _preview;
    Ref<CanvasGroup> _previewCanvasGroup;
    Ref<Object> _tail;
};

} // namespace pw::game
