/*
 * Runs a bubble from layout to exit: it records the laid-out sizes, grows them for the player's
 * text size, and drives the tweens, routines and voice of the entrances. OnCreate fills the
 * references and the recorded layout that the other methods read, so it has to come first.
 * Enabling starts SetupText, which prepares the text at the end of the frame; ShowText and
 * PlayVoice then both work from TextAnimDuration. Tweens are started on the object, the canvas
 * group or the plain field, and are stopped through that same target. ScaleIn also reads the
 * _leavingUntil of other bubbles, and OnFrame refits the bubble or completes a rich text.
 */
#include "game/dialogue/DialogueBehaviour.h"

// StepSequencer.h (reached through the audio manager) needs Panel complete for its records.
#include "platform/comic/Panel.h"

#include "game/audio/AudioManager.h"
#include "game/settings/PlayerPreferences.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/loc/LocalizedText.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(DialogueBehaviour, Component)

void DialogueBehaviour::Describe(TypeBuilder<DialogueBehaviour>& t) {
    // The strings are independent of the C++ names: renaming a member leaves its registered name
    // as it was until the string is changed too.
    t.Field("DynamicDuration", &DialogueBehaviour::DynamicDuration)
        .Field("ManualDuration", &DialogueBehaviour::ManualDuration)
        .Field("InAnimDuration", &DialogueBehaviour::InAnimDuration)
        .Field("OutAnimDuration", &DialogueBehaviour::OutAnimDuration)
        .Field("IsDialogueChoice", &DialogueBehaviour::IsDialogueChoice)
        .Field("TextAnimDuration", &DialogueBehaviour::TextAnimDuration)
        .Field("_tmpField", &DialogueBehaviour::_tmpField)
        .Field("audioType", &DialogueBehaviour::audioType)
        .Field("Body", &DialogueBehaviour::Body)
        .Field("Tail", &DialogueBehaviour::Tail)
        .Field("Preview", &DialogueBehaviour::Preview);
    t.Method("FadeIn", &DialogueBehaviour::FadeIn)
        .Method("FadeInDelay", &DialogueBehaviour::FadeInDelay)
        .Method("ScaleIn", &DialogueBehaviour::ScaleIn)
        .Method("TextIn", &DialogueBehaviour::TextIn)
        .Method("ScaleInDialogueChoice", &DialogueBehaviour::ScaleInDialogueChoice)
        .Method("FadeOut", &DialogueBehaviour::FadeOut)
        .Method("ScaleOut", &DialogueBehaviour::ScaleOut)
        .Method("SetTextContent", &DialogueBehaviour::SetTextContent)
        .Method("SetLocalizedId", &DialogueBehaviour::SetLocalizedId)
        .ArgAs(0, FieldRole::NamesTerm())
        .Method("SetTextAnimationSpeed", &DialogueBehaviour::SetTextAnimationSpeed)
        .Method("FitToTextSize", &DialogueBehaviour::FitToTextSize)
        .Method("ResizeBoxCollider", &DialogueBehaviour::ResizeBoxCollider)
        .Method("EnableCollider", &DialogueBehaviour::EnableCollider);
}

namespace {

// Counts UTF-16 units rather than bytes, so an accented letter stored as two UTF-8 bytes counts
// once. A text of 25 units gives 25 * 0.04 = 1 second, before the player's text speed is applied.
float LengthDuration(const std::string& text) {
    return static_cast<float>(TextMarkup::Utf16Length(text)) * DialogueBehaviour::SecondsPerCharacter;
}

} // namespace

// A preference of zero or less counts as 1, because callers divide by the result. At speed 2, a
// text of 1 second types in 0.5.
float DialogueBehaviour::TextSpeed() const {
    float speed = PlayerPreference(GetWorld(), Preference::TextSpeed);
    return speed > 0.0f ? speed : 1.0f;
}

std::string DialogueBehaviour::Label() const {
    return "DialogueBehaviour on '" + GetObject().Path() + "'";
}

void DialogueBehaviour::OnCreate() {
    Object& self = GetObject();
    _rect = Ref<UIRect>(self.Get<UIRect>());
    if (!_rect) {
        Log::Warning(Label() + ": no UIRect; the rise and the sink move the object's local y");
    }
    // The resting height, measured on the same coordinate that MoveAnchoredY will move: the
    // anchored y with a UIRect, the local y without one.
    _startPosY = _rect ? _rect->AnchoredPosition().y : self.LocalPosition().y;
    _canvasGroup = Ref<CanvasGroup>(self.Get<CanvasGroup>());
    if (!_canvasGroup) {
        Log::Warning(Label() + ": no CanvasGroup; the fades do nothing");
    }
    _textField = Ref<Text>(self.GetInChildren<Text>(true));
    _tmpField = Ref<RichText>(self.GetInChildren<RichText>(true));
    if (!_textField && !_tmpField) {
        Log::Warning(Label() + ": no Text or RichText below the bubble; its entrances show no text");
    }
    // Read before any entrance sets the scale to zero; StartScaleIn grows back to this value and
    // CanvasBox measures with it.
    _startScale = self.LocalScale();
    _clickCollider = Ref<BoxCollider>(self.Get<BoxCollider>());
    TextAnimDuration = (DynamicDuration ? LengthDuration(_contentText) : ManualDuration) / TextSpeed();
    EnableCollider(false);
    // FitToTextSize does nothing until a layout is recorded, and the record must hold the sizes
    // before any growth, so this order matters.
    RecordLayout();
    FitToTextSize();
    // FitToTextSize returns early when there is nothing to grow, without touching the collider, so
    // the collider gets its first size here.
    ResizeBoxCollider();
}

void DialogueBehaviour::OnEnable() {
    FitToTextSize();
    // Set before the routine starts, so that an entrance later in this frame finds it and
    // PlayVoice works out the duration itself.
    _textSetupPending = true;
    StartRoutine(SetupText());
}

namespace {

// With both anchors at one point the rectangle does not stretch with its parent, so its SizeDelta
// is its whole size and can be multiplied by the growth.
bool FixedSize(const UIRect& rect) {
    return rect.AnchorMin() == rect.AnchorMax();
}

} // namespace

// Walks everything below the bubble with an explicit stack. A stretching rectangle is not
// recorded, but its children are still visited, since a fixed-size one may sit below it. If the
// bubble's own rectangle stretches, _hasLayout stays false and the bubble is not fitted to the
// text size.
void DialogueBehaviour::RecordLayout() {
    UIRect* rect = _rect.Get();
    if (rect == nullptr || !FixedSize(*rect)) {
        return;
    }
    _laidOutSize = rect->SizeDelta();
    _laidOutPosition = rect->AnchoredPosition();
    _growingParts.clear();
    std::vector<Object*> pending;
    for (const auto& child : GetObject().Children()) {
        pending.push_back(child.get());
    }
    while (!pending.empty()) {
        Object* o = pending.back();
        pending.pop_back();
        if (UIRect* part = o->Get<UIRect>(); part != nullptr && FixedSize(*part)) {
            _growingParts.push_back({Ref<UIRect>(part), part->SizeDelta(), part->AnchoredPosition()});
        }
        for (const auto& child : o->Children()) {
            pending.push_back(child.get());
        }
    }
    _hasLayout = true;
}

// Multiplies the recorded values, never the current ones, so repeated calls do not compound: a
// width of 200 becomes 240 at 1.2 and then 250 at 1.25. The bubble's own position is left to
// PlaceInside. The caller must have checked _rect.
void DialogueBehaviour::ApplyGrowth(float growth) {
    _growth = growth;
    _rect->SetSizeDelta(_laidOutSize * growth);
    for (const GrowingPart& part : _growingParts) {
        if (UIRect* rect = part.Rect.Get()) {
            rect->SetSizeDelta(part.Size * growth);
            rect->SetAnchoredPosition(part.Position * growth);
        }
    }
}

TextBase* DialogueBehaviour::TextBox() const {
    if (Text* plain = _textField.Get()) {
        return plain;
    }
    return _tmpField.Get();
}

// A rich field holds its full text even while little of it is visible, so its own text serves. For
// a plain field the stored content is preferred, and the field itself is read only while that is
// empty.
std::string DialogueBehaviour::WholeText() const {
    if (_textField && !_contentText.empty()) {
        return _contentText;
    }
    TextBase* text = TextBox();
    return text != nullptr ? text->GetText() : std::string();
}

// Tells whether the text at the player's size stays within the given share of its box as the box
// stands now. With a box 200 wide and a fill of 0.75, up to 150.5 units pass; the half unit
// absorbs rounding. Without a text or its rectangle the answer is true, which ends the growth loop
// at once.
bool DialogueBehaviour::TextFits(Vec2 fill) {
    TextBase* text = TextBox();
    const UIRect* box = text != nullptr ? text->GetObject().Get<UIRect>() : nullptr;
    if (box == nullptr) {
        return true;
    }
    RectArea r = box->GetRect();
    float size = text->FontSize * GetWorld().Get<Fonts>().TextScale();
    Vec2 wanted = text->Measure(WholeText(), size, text->WordWrap ? r.Width : -1.0f);
    if (wanted.x > r.Width * fill.x + 0.5f || wanted.y > r.Height * fill.y + 0.5f) {
        return false;
    }
    // The field keeps room of its own round a grown text (TextBase::ShownFontSize); the bubble is
    // big enough only once the field shows its text at the full size.
    return text->ShownFontSize() >= size - 0.01f;
}

void DialogueBehaviour::FitToTextSize() {
    if (!_hasLayout || !_rect) {
        return;
    }
    const float scale = GetWorld().Get<Fonts>().TextScale();
    // Stored before the early return below, because OnFrame compares against these two values and
    // would otherwise refit on every frame.
    _fittedTextScale = scale;
    _fittedText = WholeText();
    if (scale <= 1.0f && _growth == 1.0f) {
        return; // as laid out
    }
    // The most the parent's rectangle leaves room for.
    float most = std::max(scale, 1.0f);
    RectArea bounds = _rect->ParentRect();
    if (bounds.Width > 0.0f && bounds.Height > 0.0f && _laidOutSize.x > 0.0f && _laidOutSize.y > 0.0f) {
        // With a parent 1080 by 800 and a bubble 400 by 400, the width allows (1080 - 200) / 400 =
        // 2.2 and the height (800 - 200 - 30) / 400 = 1.425, so a text scale of 1.5 is cut to
        // 1.425.
        most = std::min(most, (bounds.Width - 2.0f * PanelMargin) / _laidOutSize.x);
        most = std::min(most, (bounds.Height - 2.0f * PanelMargin - RiseHeight) / _laidOutSize.y);
    }
    // A parent with too little room gives a limit below 1; the bubble still keeps at least its
    // laid-out size.
    most = std::max(most, 1.0f);
    float growth = 1.0f;
    // Goes back to the laid-out size first: the fill below has to be measured there, and a shorter
    // text or a smaller text size may need less growth than before.
    ApplyGrowth(growth);
    // How much of its box the text fills at the laid-out size.
    Vec2 fill{1.0f};
    if (TextBase* text = TextBox(); text != nullptr && text->GetObject().Get<UIRect>() != nullptr) {
        RectArea r = text->GetObject().Get<UIRect>()->GetRect();
        Vec2 laidOut = text->Measure(_fittedText, text->FontSize, text->WordWrap ? r.Width : -1.0f);
        if (r.Width > 0.0f && r.Height > 0.0f) {
            // A text filling half of the box's width is allowed up to 0.75 of it, and one that
            // already overflows when laid out is held to 1.
            fill = {std::clamp(laidOut.x / r.Width, 0.75f, 1.0f),
                    std::clamp(laidOut.y / r.Height, 0.75f, 1.0f)};
        }
    }
    // Steps of 5 %: the smallest growth at which the text fits.
    while (growth < most && !TextFits(fill)) {
        // The last step is cut to the limit: with most at 1.12 the growth goes 1.05, 1.10, 1.12,
        // and the loop then ends whether or not the text fits.
        growth = std::min(most, growth + 0.05f);
        ApplyGrowth(growth);
    }
    // Both calls need the final growth: the placing reads the bubble's new size, and the collider
    // takes the size of a body that may have grown with it.
    PlaceInside();
    ResizeBoxCollider();
}

// At growth 1 this puts the laid-out place back. A grown bubble is shifted just far enough to
// clear the margins: in a parent from -540 to 540, a centred anchor, a place of 300 and a width of
// 400 put the right edge at 500, past the limit of 440, so the place becomes 240.
void DialogueBehaviour::PlaceInside() {
    UIRect* rect = _rect.Get();
    Vec2 place = _laidOutPosition;
    RectArea bounds = rect->ParentRect();
    if (_growth > 1.0f && bounds.Width > 0.0f && bounds.Height > 0.0f) {
        // The grown rectangle in the parent's space, from the anchors' reference point.
        Vec2 reference{bounds.X + rect->AnchorMin().x * bounds.Width,
                       bounds.Y + rect->AnchorMin().y * bounds.Height};
        Vec2 size = rect->SizeDelta();
        Vec2 low = reference + place - rect->Pivot() * size;
        Vec2 high = low + size;
        Vec2 shift{0.0f};
        const Vec2 floor{bounds.X + PanelMargin, bounds.Y + PanelMargin};
        // The top keeps RiseHeight free as well, since FadeIn lifts the bubble that far above its
        // resting place.
        const Vec2 ceiling{bounds.X + bounds.Width - PanelMargin,
                           bounds.Y + bounds.Height - PanelMargin - RiseHeight};
        for (int axis = 0; axis < 2; ++axis) {
            if (high[axis] > ceiling[axis]) {
                shift[axis] = ceiling[axis] - high[axis];
            }
            // Tested with the first shift already counted, so the lower or left edge has the last
            // word.
            if (low[axis] + shift[axis] < floor[axis]) {
                shift[axis] = floor[axis] - low[axis];
            }
        }
        place += shift;
    }
    // A bubble caught in its rise keeps its offset from where it rests.
    const float offsetY = rect->AnchoredPosition().y - _startPosY;
    _startPosY = place.y;
    rect->SetAnchoredPosition({place.x, place.y + offsetY});
}

void DialogueBehaviour::ResizeBoxCollider() {
    BoxCollider* collider = _clickCollider.Get();
    if (collider == nullptr) {
        return;
    }
    Object* body = BodyObject();
    UIRect* bodyRect = body != nullptr ? body->Get<UIRect>() : nullptr;
    if (bodyRect == nullptr) {
        Log::Warning(Label() +
                     ": the click collider needs a Body (or child 0) with a UIRect to take its size from");
        return;
    }
    collider->Size = Vec3(bodyRect->Width(), bodyRect->Height(), 1.0f);
}

void DialogueBehaviour::EnableCollider(bool enabled) {
    if (BoxCollider* collider = _clickCollider.Get()) {
        collider->SetEnabled(enabled);
    }
}

Routine DialogueBehaviour::SetupText() {
    // Waiting for the end of the frame lets text written during the frame the bubble was enabled
    // in count towards the duration.
    co_await EndOfFrame();
    _textSetupPending = false;
    if (RichText* rich = _tmpField.Get()) {
        if (DynamicDuration) {
            TextAnimDuration = LengthDuration(rich->GetText()) / TextSpeed();
        }
        rich->SetMaxVisibleCharacters(0);
    } else if (Text* plain = _textField.Get()) {
        _contentText = plain->GetText();
        TypePlainText();
    }
}

// Types _contentText into the plain field. Both tweens are started on that field, so Kill(plain)
// ends them, and the setter holds a Ref so that a step arriving after the field is gone does
// nothing.
void DialogueBehaviour::TypePlainText() {
    Text* plain = _textField.Get();
    if (plain == nullptr) {
        return;
    }
    Ref<Text> field(plain);
    auto set = [field](const std::string& text) {
        if (Text* f = field.Get()) {
            f->SetText(text);
        }
    };
    Tweens& tweens = GetWorld().Get<Tweens>();
    tweens.TypeText(plain, set, " ", 0.0f);
    tweens.TypeText(plain, set, _contentText, TextAnimDuration);
}

Routine DialogueBehaviour::ShowText(float delay) {
    co_await WaitSeconds(delay);
    // Set only after the delay, so a pointer release before the reveal begins does not complete
    // the text. TextAnimDuration is likewise read after the wait, so a value set meanwhile still
    // counts.
    _textStartedToFadeIn = true;
    if (_textField) {
        TypePlainText();
        co_return;
    }
    RichText* rich = _tmpField.Get();
    if (rich == nullptr) {
        co_return;
    }
    const int total = rich->CharacterCount();
    // Four characters over 1 second give a step of 0.25. An empty text gets a step of 0, which
    // avoids dividing by zero, and the loop below then ends before its first pass.
    const double step = total > 0 ? static_cast<double>(TextAnimDuration) / total : 0.0;
    rich->SetMaxVisibleCharacters(0);
    // The limit is read back from the field: a newer reveal or a skip writes the same limit.
    for (int n = 0; _tmpField && _tmpField->MaxVisibleCharacters < total; ++n) {
        _tmpField->SetMaxVisibleCharacters(n);
        co_await WaitSeconds(step);
    }
}

Routine DialogueBehaviour::DelayFadeIn(float delay) {
    co_await WaitSeconds(delay);
    FadeIn();
}

void DialogueBehaviour::KillTransformTweens() {
    GetWorld().Get<Tweens>().Kill(&GetObject());
}

void DialogueBehaviour::SetAlpha(float alpha) {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(alpha);
    }
}

// Started on the canvas group, not the object, so KillTransformTweens leaves it running and FadeIn
// has to kill it separately. Without a group there is no tween and the result is null.
Tween* DialogueBehaviour::FadeAlpha(float end, float duration) {
    CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) {
        return nullptr;
    }
    Ref<CanvasGroup> ref(group);
    return &GetWorld().Get<Tweens>().To<float>(
        group, [ref] { return ref ? ref->Alpha : 0.0f; },
        [ref](float a) {
            if (ref) {
                ref->SetAlpha(a);
            }
        },
        end, duration);
}

// The rise and the sink belong to the transform, so killing the transform's tweens stops them.
Tween& DialogueBehaviour::MoveAnchoredY(float end, float duration) {
    // The same choice between anchored and local y as in OnCreate, so that _startPosY and the
    // tween share one coordinate. The lambdas hold Refs because the tween may outlast either
    // object.
    Ref<UIRect> rect = _rect;
    Ref<Object> self(&GetObject());
    auto get = [rect, self] {
        if (rect) {
            return rect->AnchoredPosition().y;
        }
        return self ? self->LocalPosition().y : 0.0f;
    };
    auto set = [rect, self](float y) {
        if (rect) {
            rect->SetAnchoredY(y);
        } else if (self) {
            Vec3 p = self->LocalPosition();
            self->SetLocalPosition({p.x, y, p.z});
        }
    };
    return GetWorld().Get<Tweens>().To<float>(&GetObject(), get, set, end, duration);
}

// The callback goes through a Ref, so a tween completing after the bubble is gone does nothing.
std::function<void()> DialogueBehaviour::ColliderOn() {
    Ref<DialogueBehaviour> self(this);
    return [self] {
        if (self) {
            self->ResizeBoxCollider();
            self->EnableCollider(true);
        }
    };
}

void DialogueBehaviour::ResetText() {
    if (Text* plain = _textField.Get()) {
        GetWorld().Get<Tweens>().Kill(plain);
    } else if (RichText* rich = _tmpField.Get()) {
        rich->SetMaxVisibleCharacters(0);
    }
}

void DialogueBehaviour::FadeIn() {
    Log::Info("Do Fade in");
    Tweens& tweens = GetWorld().Get<Tweens>();
    // Earlier tweens on all three targets go first; a leftover one would keep writing the same
    // height, alpha or text as the new ones.
    KillTransformTweens();
    if (CanvasGroup* group = _canvasGroup.Get()) {
        tweens.Kill(group);
    }
    if (Text* plain = _textField.Get()) {
        tweens.Kill(plain);
    }
    SetAlpha(0.0f);
    // The rise starts from wherever the bubble stands now. With a resting height of 100 it ends at
    // 130, and FadeOut later aims at 100 again.
    MoveAnchoredY(_startPosY + RiseHeight, InAnimDuration);
    FadeAlpha(1.0f, InAnimDuration);
    StartRoutine(ShowText(0.0f));
    PlayVoice();
}

void DialogueBehaviour::FadeInDelay(float delay) {
    StartRoutine(DelayFadeIn(delay));
}

void DialogueBehaviour::ScaleIn() {
    GetObject().SetActive(true);
    KillTransformTweens();
    // Scale zero keeps the bubble out of sight during a possible wait for a neighbour.
    GetObject().SetLocalScale(Vec3(0.0f));
    // An entering bubble no longer counts as leaving, so others stop waiting for it.
    _leavingUntil = -1.0;
    CancelPendingEntrance();
    if (float wait = LeavingNeighbourTime(); wait > 0.0f) {
        // Grown over a bubble still on its way out, the new one would cover the old text.
        _pendingEntrance = StartRoutine(ScaleInAfter(wait));
        return;
    }
    StartScaleIn();
}

// The wait is worked out once, before this starts; a neighbour that begins to leave later does not
// lengthen it.
Routine DialogueBehaviour::ScaleInAfter(float seconds) {
    co_await WaitSeconds(seconds);
    // Cleared before the entrance starts, so that CancelPendingEntrance does not try to stop a
    // routine that has done its waiting.
    _pendingEntrance = 0;
    StartScaleIn();
}

void DialogueBehaviour::CancelPendingEntrance() {
    if (_pendingEntrance != 0) {
        StopRoutine(_pendingEntrance);
        _pendingEntrance = 0;
    }
}

// Compares full-size boxes in the space of the shared canvas; bubbles on different canvases are
// ignored. Returns 0 when this bubble has no canvas or parent to be measured in.
float DialogueBehaviour::LeavingNeighbourTime() const {
    auto* rect = _rect.Get();
    Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    if (canvas == nullptr) {
        return 0.0f;
    }
    const double now = GetWorld().GetTime().GameTime;
    RectArea mine;
    if (!CanvasBox(mine)) {
        return 0.0f;
    }
    float wait = 0.0f;
    for (DialogueBehaviour* other : GetWorld().FindAll<DialogueBehaviour>()) {
        RectArea theirs;
        if (other == this || other->_leavingUntil <= now || other->_rect.Get() == nullptr ||
            other->_rect->GetCanvas() != canvas || !other->CanvasBox(theirs)) {
            continue;
        }
        // Strict comparisons: boxes that only touch along an edge do not overlap.
        bool overlap = mine.X < theirs.X + theirs.Width && theirs.X < mine.X + mine.Width &&
                       mine.Y < theirs.Y + theirs.Height && theirs.Y < mine.Y + mine.Height;
        if (overlap) {
            // The longest remaining exit decides. With neighbours ending at game times 10.3 and
            // 10.5, and the time now 10.2, the wait is 0.3 seconds.
            wait = std::max(wait, static_cast<float>(other->_leavingUntil - now));
        }
    }
    return wait;
}

bool DialogueBehaviour::CanvasBox(RectArea& box) const {
    auto* rect = _rect.Get();
    Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    const Object* parent = GetObject().Parent();
    if (canvas == nullptr || parent == nullptr) {
        return false;
    }
    // At its full size, whatever its scale now.
    RectArea r = rect->GetRect();
    // The local position is in the parent's space, so the corners are built there with the
    // starting scale and then taken to the canvas with the parent's matrix. The object's own
    // matrix would carry its current scale, which ScaleIn has just set to zero.
    Vec3 at = GetObject().LocalPosition();
    Mat4 toCanvas = canvas->ElementToCanvas(*parent);
    Vec4 a = toCanvas * Vec4(at.x + r.X * _startScale.x, at.y + r.Y * _startScale.y, 0.0f, 1.0f);
    Vec4 b = toCanvas * Vec4(at.x + (r.X + r.Width) * _startScale.x, at.y + (r.Y + r.Height) * _startScale.y,
                             0.0f, 1.0f);
    // A negative scale can swap the two corners; the minimum and the absolute difference keep the
    // width and height positive, as the overlap test needs.
    box = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}

void DialogueBehaviour::StartScaleIn() {
    GetObject().SetLocalScale(Vec3(0.0f));
    // An earlier FadeOut may have left the alpha at 0, which would hide the bubble however far it
    // grows.
    SetAlpha(1.0f);
    tween::Scale(GetObject(), _startScale, InAnimDuration).SetEase(Ease::OutQuart).OnComplete(ColliderOn());
    ResetText();
    // With an entrance of 1 second the text starts after 0.5, the same delay that PlayVoice passes
    // on for the sound.
    StartRoutine(ShowText(InAnimDuration * 0.5f));
    PlayVoice();
}

void DialogueBehaviour::TextIn() {
    KillTransformTweens();
    SetAlpha(1.0f);
    EnableCollider(false);
    ResetText();
    StartRoutine(ShowText(0.0f));
    // The parts are looked up only if no earlier call found them. When the lookup fails, the text
    // and the voice still run, without the preview and tail animation.
    if (IsDialogueChoice && (_previewCanvasGroup || FindChoiceParts())) {
        // The tween callbacks get copies of these values and so do not reach back into the bubble.
        Ref<CanvasGroup> preview = _previewCanvasGroup;
        Ref<Object> tail = _tail;
        float duration = InAnimDuration;
        Tweens& tweens = GetWorld().Get<Tweens>();
        tweens
            .To<float>(
                preview.Get(), [preview] { return preview ? preview->Alpha : 0.0f; },
                [preview](float a) {
                    if (preview) {
                        preview->SetAlpha(a);
                    }
                },
                0.0f, InAnimDuration * 0.5f)
            .OnComplete([tail, duration] {
                // Runs only once the preview has faded, so with an entrance of 1 second the tail
                // starts at 0.5 and is full at 1.5.
                if (tail) {
                    tween::Scale(*tail, Vec3(1.0f, 1.0f, 0.0f), duration).SetEase(Ease::OutQuart);
                }
            });
    }
    PlayVoice();
}

Object* DialogueBehaviour::BodyObject() {
    if (Object* body = Body.Get()) {
        return body;
    }
    return GetObject().Child(0);
}

// The two fallbacks are independent: a bubble may name its Tail and still take its preview from
// child 3. The stored references are written only when both parts are found, so a failed lookup
// leaves them as they were.
bool DialogueBehaviour::FindChoiceParts() {
    Object* body = BodyObject();
    Object* tail = Tail.Get();
    if (tail == nullptr && body != nullptr) {
        tail = body->Child(1);
    }
    Object* preview = Preview.Get();
    if (preview == nullptr && body != nullptr) {
        preview = body->Child(3);
    }
    CanvasGroup* previewGroup = preview != nullptr ? preview->Get<CanvasGroup>() : nullptr;
    if (tail == nullptr || previewGroup == nullptr) {
        Log::Error(Label() +
                   ": a dialogue choice needs a Tail and a Preview with a CanvasGroup (without them, child 1 "
                   "and child 3 of the body)");
        return false;
    }
    _tail = Ref<Object>(tail);
    _preview = Ref<Object>(preview);
    _previewCanvasGroup = Ref<CanvasGroup>(previewGroup);
    return true;
}

void DialogueBehaviour::ScaleInDialogueChoice() {
    // Looks the parts up afresh on each call and changes nothing when one is missing; the lines
    // below rely on all three references being set.
    if (!FindChoiceParts()) {
        return;
    }
    _tail->SetLocalScale(Vec3(0.0f));
    GetObject().SetLocalScale(Vec3(0.0f));
    _preview->SetActive(true);
    _previewCanvasGroup->SetAlpha(1.0f);
    SetAlpha(1.0f);
    tween::Scale(GetObject(), Vec3(1.0f), InAnimDuration).SetEase(Ease::OutQuart).OnComplete(ColliderOn());
}

void DialogueBehaviour::FadeOut() {
    Log::Info("fade out");
    CancelPendingEntrance();
    // Counts the fade, not the sink, which runs for InAnimDuration. With the defaults a neighbour
    // stops waiting after 0.5 seconds, while the sink lasts 1.
    _leavingUntil = GetWorld().GetTime().GameTime + OutAnimDuration;
    MoveAnchoredY(_startPosY, InAnimDuration);
    FadeAlpha(0.0f, OutAnimDuration);
}

void DialogueBehaviour::ScaleOut() {
    // Turned off before the shrink starts, so the bubble takes no clicks on its way out; the next
    // scale entrance turns it on again when it completes.
    EnableCollider(false);
    CancelPendingEntrance();
    _leavingUntil = GetWorld().GetTime().GameTime + OutAnimDuration;
    tween::Scale(GetObject(), Vec3(0.0f), OutAnimDuration).SetEase(Ease::InQuart);
}

void DialogueBehaviour::SetTextContent(const std::string& content) {
    if (Text* plain = _textField.Get()) {
        plain->SetText(content);
    } else if (RichText* rich = _tmpField.Get()) {
        rich->SetText(content);
    }
    // Kept even when there is no field to write to: TypePlainText types this copy, and
    // SetTextAnimationSpeed(-1) measures it.
    _contentText = content;
}

void DialogueBehaviour::SetTextAnimationSpeed(float spd) {
    // With -1, a text of 50 units at text speed 2 gives 50 * 0.04 / 2 = 1 second. Other values are
    // taken as they are, without dividing by the text speed.
    if (spd == -1.0f) {
        spd = LengthDuration(_contentText) / TextSpeed();
    }
    TextAnimDuration = spd;
}

void DialogueBehaviour::SetLocalizedId(const std::string& s) {
    // Looks the field up here as well, so the call also works before OnCreate has filled it.
    if (!_tmpField) {
        _tmpField = Ref<RichText>(GetObject().GetInChildren<RichText>(true));
    }
    RichText* rich = _tmpField.Get();
    LocalizedText* localized = rich != nullptr ? rich->GetObject().Get<LocalizedText>() : nullptr;
    if (localized == nullptr) {
        Log::Error(Label() + ": SetLocalizedId('" + s +
                   "') needs a RichText with a LocalizedText below the bubble");
        return;
    }
    localized->SetTerm(s);
}

void DialogueBehaviour::OnFrame() {
    // A changed text matters only above a scale of 1, since at or below it the laid-out size is
    // used whatever the text. The whole text is compared, so a plain field with stored content
    // does not cause a refit with each typed character.
    if (_hasLayout && (GetWorld().Get<Fonts>().TextScale() != _fittedTextScale ||
                       (_fittedTextScale > 1.0f && WholeText() != _fittedText))) {
        FitToTextSize();
    }
    if (!_textStartedToFadeIn || !_debugSkip || !GetWorld().Get<Input>().ButtonUp(PointerButton::Primary)) {
        return;
    }
    RichText* rich = _tmpField.Get();
    // Only a rich field can be completed this way; a plain one goes on typing.
    if (rich == nullptr) {
        return;
    }
    // The full limit is also what ends the loop in ShowText.
    rich->SetMaxVisibleCharacters(rich->CharacterCount());
    TextAnimDuration = 0.0f;
    // SetupText normally clears this flag, but stopping the routines may end it before it gets
    // there.
    _textSetupPending = false;
    StopAllRoutines();
    StopVoice();
}

void DialogueBehaviour::PlayVoice() {
    // An entrance in the frame the bubble was enabled in comes before the text set-up at the end
    // of that frame; the voice needs the typing time now, or it would stop as soon as it starts.
    if (_textSetupPending && DynamicDuration) {
        if (RichText* rich = _tmpField.Get()) {
            TextAnimDuration = LengthDuration(rich->GetText());
        }
    }
    // Without an audio manager the bubble works silently.
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->PlayTextSound(audioType, InAnimDuration * 0.5f, TextAnimDuration);
    }
}

// The skip cuts the girl-talk voice whatever the bubble's own audio type.
void DialogueBehaviour::StopVoice() {
    AudioManager* audio = AudioManager::instance.Get();
    if (audio == nullptr || !audio->girlTalk) {
        return;
    }
    audio->StopSFX(audio->girlTalk->Name());
}

} // namespace pw::game
