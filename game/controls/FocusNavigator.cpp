#include "game/controls/FocusNavigator.h"

#include "platform/comic/Panel.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/FocusNavigator.h"
#include "platform/uikit/UIKitButton.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace pw::game {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether a component makes its object something a press is for, and whether it takes one now.
bool Pressable(const Component& c) {
    if (!c.IsActiveAndEnabled()) {
        return false;
    }
    if (const auto* b = dynamic_cast<const UIKitButton*>(&c)) {
        return b->Interactable;
    }
    if (const auto* b = dynamic_cast<const Button*>(&c)) {
        return b->IsInteractable();
    }
    if (const auto* s = dynamic_cast<const Slider*>(&c)) {
        return s->Interactable;
    }
    if (const auto* d = dynamic_cast<const Dropdown*>(&c)) {
        return d->Interactable;
    }
    const std::string& name = c.GetType().Name;
    return name == "DropdownItem" || name == "ClickableObject";
}

// Square of a length, for comparisons.
float Length2(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

FocusGroup* FocusNavigator::GroupOf(Object* object) {
    for (Object* o = object; o != nullptr; o = o->Parent()) {
        if (auto* group = o->Get<FocusGroup>(); group != nullptr && group->IsActiveAndEnabled()) {
            return group;
        }
    }
    return nullptr;
}

// This frame's player actions, from the keyboard and the gamepads together.
struct FocusNavigator::Actions {
    Vec2 Direction{0.0f}; // one step of focus: x or y is -1 or 1
    bool Horizontal = false;
    bool Tab = false, TabBack = false;
    bool SubmitDown = false, SubmitHeld = false;
    bool Cancel = false;
    Vec2 Move{0.0f}; // cursor motion, -1..1 on each axis
    bool Shift = false;
    bool Story = false; // the screen has a step sequencer
};

FocusNavigator::FocusNavigator(World& world) : _world(world) {
    // Made with the navigator, so that its first frame reads sampled input.
    world.Get<Input>();
    Renderer& renderer = world.Get<Renderer>();
    _overlay = renderer.AddOverlay([this](Renderer& r) { DrawOverlay(r); });
}

FocusNavigator::~FocusNavigator() {
    if (Renderer* renderer = _world.Find<Renderer>()) {
        renderer->RemoveOverlay(_overlay);
    }
}

bool FocusNavigator::TargetRect(Object& object, Vec4& rect) const {
    if (auto* ui = object.Get<UIRect>()) {
        return ui->ScreenBounds(rect);
    }
    // A scene object: where the camera that shows it puts it, as a small square.
    for (Camera* camera : _world.FindAll<Camera>()) {
        if (!camera->IsActiveAndEnabled() || !camera->Sees(object.Layer()) || camera->TargetTexture) {
            continue;
        }
        Vec3 s = camera->WorldToScreen(object.Position());
        Vec4 view = camera->PixelRect();
        if (s.x < view.x || s.y < view.y || s.x > view.x + view.z || s.y > view.y + view.w) {
            continue;
        }
        constexpr float side = 60.0f;
        rect = Vec4(s.x - side * 0.5f, s.y - side * 0.5f, side, side);
        return true;
    }
    return false;
}

bool FocusNavigator::StillTarget(Object& object) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    Vec4 rect;
    if (!TargetRect(object, rect)) {
        return false;
    }
    std::vector<PointerHit> hits =
        _world.Get<PointerDispatcher>().TargetsAt(Vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f));
    return !hits.empty() && hits.front().Target != nullptr &&
           (hits.front().Target == &object || hits.front().Target->IsChildOf(&object));
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets() {
    std::vector<Target> out;
    Input& input = _world.Get<Input>();
    PointerDispatcher& dispatcher = _world.Get<PointerDispatcher>();
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    for (Object* o : _world.AllObjects(false)) {
        const auto& components = o->Components();
        bool pressable = std::ranges::any_of(components, [](const auto& c) { return c && Pressable(*c); });
        if (!pressable || !CanvasGroup::InteractableAt(*o)) {
            continue;
        }
        Target t;
        t.What = o;
        if (!TargetRect(*o, t.Rect)) {
            continue;
        }
        Vec2 c = t.Centre();
        if (c.x < 0.0f || c.y < 0.0f || c.x > w || c.y > h) {
            continue;
        }
        // Only what a press at its centre would reach: nothing hidden, covered or blocked.
        std::vector<PointerHit> hits = dispatcher.TargetsAt(c);
        if (hits.empty() || hits.front().Target == nullptr ||
            (hits.front().Target != o && !hits.front().Target->IsChildOf(o))) {
            continue;
        }
        std::string name = Lower(o->Name());
        t.Cancel = name.rfind("cancel", 0) == 0;
        t.Back = t.Cancel || name.rfind("back", 0) == 0;
        t.Slider = o->Get<Slider>() != nullptr;
        t.Group = GroupOf(o);
        out.push_back(std::move(t));
    }
    std::ranges::stable_sort(out, [](const Target& a, const Target& b) {
        float ay = std::round(a.Centre().y / 24.0f);
        float by = std::round(b.Centre().y / 24.0f);
        return ay != by ? ay < by : a.Centre().x < b.Centre().x;
    });
    // A screen's focus group keeps its own order (its hierarchy's: a two-column screen goes
    // column by column), as one block where its first widget comes in reading order.
    std::vector<Target> ordered;
    ordered.reserve(out.size());
    std::vector<bool> placed(out.size(), false);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (placed[i]) {
            continue;
        }
        FocusGroup* group = out[i].Group;
        std::vector<Object*> widgets = group != nullptr ? group->Focusables() : std::vector<Object*>{};
        if (std::ranges::find(widgets, out[i].What.Get()) == widgets.end()) {
            placed[i] = true;
            ordered.push_back(out[i]);
            continue;
        }
        for (Object* widget : widgets) {
            for (std::size_t j = i; j < out.size(); ++j) {
                if (!placed[j] && out[j].What.Get() == widget) {
                    placed[j] = true;
                    ordered.push_back(out[j]);
                }
            }
        }
    }
    return ordered;
}

void FocusNavigator::SyncGroups(bool adopt) {
    Object* focused = _focused.Get();
    FocusGroup* wanted = focused != nullptr ? GroupOf(focused) : nullptr;
    if (!adopt && wanted == nullptr) {
        _shown = nullptr;
    }
    for (FocusGroup* group : _world.FindAll<FocusGroup>()) {
        if (!group->IsActiveAndEnabled()) {
            continue;
        }
        Object* theirs = group->Focused();
        if (adopt) {
            // Focus given to the screen's group from elsewhere (a script, a test) is the focus.
            if (theirs != nullptr && theirs != _shown.Get() && theirs != focused) {
                _focused = theirs;
                _cursorShown = false;
            }
            continue;
        }
        if (group == wanted) {
            group->Focus(focused);
            _shown = focused;
        } else if (theirs != nullptr) {
            group->Focus(nullptr);
        }
    }
}

void FocusNavigator::OnInput() {
    Input& input = _world.Get<Input>();
    if (_releaseNext) {
        _releaseNext = false;
        input.ReleasePointer(_releaseAt);
    }
    // A drop-down we opened: its list's selected row takes the focus, for Up / Down to choose.
    if (_opening > 0) {
        --_opening;
        auto* dropdown = _dropdown.Get() != nullptr ? _dropdown.Get()->Get<Dropdown>() : nullptr;
        if (dropdown != nullptr && dropdown->ListObject() != nullptr) {
            _opening = 0;
            for (DropdownItem* item : dropdown->ListObject()->GetAllInChildren<DropdownItem>()) {
                if (item->Index == dropdown->GetValue()) {
                    _focused = &item->GetObject();
                }
            }
        }
    }
    // Another scene: the cursor of the last one has nothing to point at.
    if (const Scene* scene = _world.Scenes().Active(); scene != _scene) {
        _scene = scene;
        if (!_holding) {
            _cursorShown = false;
        }
    }
    // The mouse (or a finger) moving takes over: no ring, no keyboard cursor. Moves of ours do
    // not count: they are made after this look, and the next input moment measures the
    // pointer's motion from where they left it.
    if (!_holding && Length2(input.PointerDelta()) > 0.25f) {
        _focused = nullptr;
        _cursorShown = false;
    }
    Actions a;
    auto any = [&](std::initializer_list<const char*> keys, std::initializer_list<const char*> pad,
                   bool held) {
        for (const char* k : keys) {
            if (held ? input.KeyHeld(k) : input.KeyDown(k)) {
                return true;
            }
        }
        for (const char* b : pad) {
            if (held ? input.PadHeld(b) : input.PadDown(b)) {
                return true;
            }
        }
        return false;
    };
    a.Shift = input.KeyHeld("Left Shift") || input.KeyHeld("Right Shift");
    const struct {
        const char* Key;
        const char* Pad;
        Vec2 Dir;
    } dirs[] = {{"Up", "dpup", {0, -1}},
                {"Down", "dpdown", {0, 1}},
                {"Left", "dpleft", {-1, 0}},
                {"Right", "dpright", {1, 0}}};
    Vec2 heldDirection(0.0f);
    for (const auto& d : dirs) {
        if (!a.Shift && any({d.Key}, {d.Pad}, false)) {
            a.Direction = d.Dir;
            a.Horizontal = d.Dir.x != 0.0f;
        }
        if (input.KeyHeld(d.Key) || input.PadHeld(d.Pad)) {
            a.Move += d.Dir;
            heldDirection = d.Dir;
        }
    }
    // A held arrow (or D-pad) moves the focus again after RepeatDelay, then every
    // RepeatInterval, while something is focused.
    if (a.Direction != Vec2(0.0f)) {
        _repeatDirection = a.Direction;
        _repeatHeld = 0.0;
        _repeatNext = RepeatDelay;
    } else if (heldDirection == _repeatDirection && heldDirection != Vec2(0.0f) && !a.Shift && !_holding &&
               _focused.Get() != nullptr) {
        _repeatHeld += _world.GetTime().RealDeltaTime;
        if (_repeatHeld + 1e-9 >= _repeatNext) {
            _repeatNext += RepeatInterval;
            a.Direction = heldDirection;
            a.Horizontal = heldDirection.x != 0.0f;
        }
    } else {
        _repeatDirection = Vec2(0.0f);
    }
    a.Tab = input.KeyDown("Tab");
    a.TabBack = a.Tab && a.Shift;
    a.SubmitDown = any({"Return", "Keypad Enter"}, {"a"}, false);
    a.SubmitHeld = any({"Return", "Keypad Enter"}, {"a"}, true);
    a.Cancel = any({"Escape"}, {"b"}, false);
    // Whether the screen holds a story matters only when something was pressed or the stick is
    // off its rest, so the scene is not searched in every frame.
    Vec2 stick = input.Stick();
    if (Length2(stick) > 0.0f || a.Direction != Vec2(0.0f) || a.Tab || a.SubmitDown || a.Cancel) {
        a.Story = StepSequencer::Find() != nullptr;
    }
    // A flick of the stick steps focus once (it has to come back before the next): while
    // something is focused, and always on a menu, where the stick has no cursor to move.
    if (a.Direction == Vec2(0.0f) && Length2(_stickBefore) < 0.25f && Length2(stick) >= 0.25f &&
        (_focused.Get() || !a.Story)) {
        a.Direction = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(stick.x > 0 ? 1 : -1, 0)
                                                              : Vec2(0, stick.y > 0 ? 1 : -1);
        a.Horizontal = a.Direction.x != 0.0f;
    }
    _stickBefore = stick;
    // The screens' focus groups are looked at only while there is a focus or a key to handle.
    const bool groups = _focused.Get() != nullptr || _shown.Get() != nullptr || a.Direction != Vec2(0.0f) ||
                        a.Tab || a.SubmitDown || a.Cancel;
    if (groups) {
        SyncGroups(true);
    }
    Step(input, a);
    if (groups || _focused.Get() != nullptr) {
        SyncGroups(false);
    }
    // With --trace, every change of focus is a log line, so runs can check the focus order.
    if (_world.Options().Trace && _focused.Get() != _traced.Get()) {
        _traced = _focused;
        Log::Info("focus: " + (_focused.Get() != nullptr ? _focused.Get()->Path() : std::string("none")));
    }
}

void FocusNavigator::Tap(Input& input, Vec2 at, Object* what) {
    // With --trace, every press of ours is a log line too, so runs can check what was pressed.
    if (_world.Options().Trace && what != nullptr) {
        Log::Info("focus-press: " + what->Path());
    }
    if (what != nullptr && what->Get<Dropdown>() != nullptr) {
        _dropdown = what;
        _opening = 4;
    }
    input.MovePointer(at);
    input.PressPointer(at);
    _releaseNext = true;
    _releaseAt = at;
}

void FocusNavigator::MoveFocus(const std::vector<Target>& targets, Vec2 direction) {
    const Target* current = nullptr;
    for (const Target& t : targets) {
        if (t.What.Get() == _focused.Get()) {
            current = &t;
        }
    }
    if (current == nullptr) {
        return;
    }
    // Spatial: of the targets that lie that way (their centre past the focused one's edge),
    // those level with it (overlapping it across the direction) go first, the nearest edge to
    // edge; else the nearest by the gap that way plus twice the gap to the side.
    const Vec4 r = current->Rect;
    const bool horizontal = direction.x != 0.0f;
    const float sign = horizontal ? direction.x : direction.y;
    auto span = [&](const Vec4& q, bool alongAxis) {
        return alongAxis == horizontal ? Vec2(q.x, q.x + q.z) : Vec2(q.y, q.y + q.w);
    };
    const Vec2 mine = span(r, true);
    const Vec2 mineAcross = span(r, false);
    const Vec2 from = current->Centre();
    const Target* best = nullptr;
    bool bestLevel = false;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (&t == current) {
            continue;
        }
        const Vec2 c = t.Centre();
        const float centre = horizontal ? c.x : c.y;
        const float edge = sign > 0.0f ? mine.y : mine.x;
        if ((centre - edge) * sign <= 0.0f) {
            continue;
        }
        const Vec2 theirs = span(t.Rect, true);
        const Vec2 theirsAcross = span(t.Rect, false);
        const float gap = std::max(0.0f, sign > 0.0f ? theirs.x - mine.y : mine.x - theirs.y);
        const float side =
            std::max(0.0f, std::max(theirsAcross.x - mineAcross.y, mineAcross.x - theirsAcross.y));
        const bool level = side <= 0.0f;
        const float offset = std::fabs(horizontal ? c.y - from.y : c.x - from.x);
        const float score = level ? gap + 0.01f * offset : gap + 2.0f * side;
        if ((level && !bestLevel) || (level == bestLevel && score < bestScore)) {
            best = &t;
            bestLevel = level;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        _focused = best->What;
    }
}

void FocusNavigator::Step(Input& input, const Actions& a) {
    const float dt = static_cast<float>(_world.GetTime().DeltaTime);
    const Vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    Vec2 stick = input.Stick();
    auto takeArrows = [&]() {
        for (const char* k : {"Up", "Down", "Left", "Right"}) {
            input.TakeKey(k);
        }
        for (const char* b : {"dpup", "dpdown", "dpleft", "dpright"}) {
            input.TakePad(b);
        }
    };
    // A press of ours is the only thing Enter (or A) does this frame.
    auto takeSubmit = [&]() {
        input.TakeKey("Return");
        input.TakeKey("Keypad Enter");
        input.TakePad("a");
    };
    auto moveCursor = [&](Vec2 move) {
        if (!_cursorShown) {
            _cursor = screen * 0.5f;
            if (_focused.Get()) {
                Vec4 r;
                if (TargetRect(*_focused.Get(), r)) {
                    _cursor = Vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
                }
            }
            _cursorShown = true;
        }
        _focused = nullptr;
        _cursor = glm::clamp(_cursor + move * CursorSpeed * dt, Vec2(0.0f), screen - Vec2(1.0f));
        input.MovePointer(_cursor);
    };

    // A focus whose target went away (a closed view, a pressed choice) is dropped at once, so
    // no ring stays behind.
    if (Object* focused = _focused.Get(); focused != nullptr && !StillTarget(*focused)) {
        _focused = nullptr;
    }
    // A row chosen from a drop-down's list (the list is gone): the focus goes back to the
    // drop-down.
    if (Object* dropdown = _dropdown.Get();
        _inList && _focused.Get() == nullptr && dropdown != nullptr && StillTarget(*dropdown)) {
        _focused = dropdown;
    }
    _inList = _focused.Get() != nullptr && _focused.Get()->Get<DropdownItem>() != nullptr;

    // A held press of ours: the arrows and the stick drag it until the key lets go.
    if (_holding) {
        moveCursor(a.Move + stick);
        takeArrows();
        if (!a.SubmitHeld) {
            _holding = false;
            input.ReleasePointer(_cursor);
        }
        return;
    }
    Vec2 free = (a.Shift ? a.Move : Vec2(0.0f)) + (_focused.Get() || !a.Story ? Vec2(0.0f) : stick);
    if (Length2(free) > 0.0f) {
        moveCursor(free);
        takeArrows();
        if (a.Shift) {
            return;
        }
    }

    const bool story = a.Story;
    const bool wanted = a.Direction != Vec2(0.0f) || a.Tab || a.SubmitDown || a.Cancel;
    if (!wanted) {
        return;
    }
    std::vector<Target> targets = Targets();
    auto find = [&](Object* o) {
        return std::ranges::find_if(targets, [&](const Target& t) { return t.What.Get() == o; });
    };
    if (_focused.Get() && find(_focused.Get()) == targets.end()) {
        _focused = nullptr; // it went away (a closed view, a pressed choice)
    }

    if (a.Cancel) {
        // An open list closes first; then the focused screen's own way back, a dialog's cancel
        // and the screen's back button.
        if (Object* open = _dropdown.Get()) {
            if (auto* dropdown = open->Get<Dropdown>(); dropdown != nullptr && dropdown->ListObject()) {
                dropdown->Hide();
                _focused = open;
                return;
            }
        }
        if (FocusGroup* group = _focused.Get() ? GroupOf(_focused.Get()) : nullptr;
            group != nullptr && group->HasBack()) {
            _focused = nullptr;
            group->OnBack.Raise({});
            return;
        }
        auto back = std::ranges::find_if(targets, [](const Target& t) { return t.Cancel; });
        if (back == targets.end()) {
            back = std::ranges::find_if(targets, [](const Target& t) { return t.Back; });
        }
        if (back != targets.end()) {
            _focused = nullptr;
            Tap(input, back->Centre(), back->What.Get());
            return;
        }
        for (const Target& t : targets) {
            if (t.Group != nullptr && t.Group->HasBack()) {
                t.Group->OnBack.Raise({});
                return;
            }
        }
        return;
    }

    if (!_focused.Get()) {
        // Showing the focus is the first thing a key does on a menu; in a story only Tab, Up
        // and Down do it (Left and Right step the story, Enter presses at the cursor).
        bool starts = a.Tab || (a.Direction != Vec2(0.0f) && (!story || !a.Horizontal)) ||
                      (a.SubmitDown && !story && !_cursorShown);
        if (starts && !targets.empty()) {
            // The target nearest the middle of the screen, leaving back buttons for Escape.
            const Target* best = nullptr;
            for (const Target& t : targets) {
                if (!best || (best->Back && !t.Back) ||
                    (best->Back == t.Back &&
                     Length2(t.Centre() - screen * 0.5f) < Length2(best->Centre() - screen * 0.5f))) {
                    best = &t;
                }
            }
            // A screen with a focus group starts at its first widget (going up or back: its
            // last), so a menu's focus starts where its designer put the first entry.
            auto grouped = std::ranges::find_if(targets, [](const Target& t) { return t.Group != nullptr; });
            const bool backwards = a.TabBack || a.Direction.x < 0.0f || a.Direction.y < 0.0f;
            if (grouped != targets.end()) {
                FocusGroup* group = grouped->Group;
                best = &*grouped;
                for (const Target& t : targets) {
                    if (t.Group == group && backwards) {
                        best = &t;
                    }
                }
            }
            if (a.Tab) {
                best = a.TabBack ? &targets.back() : &targets.front();
            }
            _focused = best->What;
            _cursorShown = false;
            takeArrows();
            takeSubmit();
            return;
        }
        // With nothing focused Enter presses at the cursor once it shows; else it is left to
        // what else reads it (a spot the story waits for).
        if (a.SubmitDown && _cursorShown) {
            takeSubmit();
            Vec2 at = _cursor;
            input.MovePointer(at);
            input.PressPointer(at);
            _holding = true;
        }
        return;
    }

    auto current = find(_focused.Get());
    if (a.Tab) {
        auto index = static_cast<std::size_t>(current - targets.begin());
        std::size_t n = targets.size();
        _focused = targets[a.TabBack ? (index + n - 1) % n : (index + 1) % n].What;
    } else if (a.Direction != Vec2(0.0f)) {
        Slider* slider = current->Slider ? _focused.Get()->Get<Slider>() : nullptr;
        if (slider != nullptr && a.Horizontal) {
            float stepSize = current->Group != nullptr ? current->Group->SliderStepOf(*slider)
                                                       : (slider->MaxValue - slider->MinValue) / 10.0f;
            slider->SetValue(std::clamp(slider->GetValue() + a.Direction.x * stepSize, slider->MinValue,
                                        slider->MaxValue));
        } else {
            MoveFocus(targets, a.Direction);
        }
        takeArrows();
    } else if (a.SubmitDown && !current->Slider) {
        takeSubmit();
        Tap(input, current->Centre(), _focused.Get()); // a slider keeps its value: Left and Right move it
    }
}

void FocusNavigator::DrawOverlay(Renderer& renderer) {
    auto ring = [&](Vec4 r, float width, Color color) {
        DrawItem item;
        item.ScreenSpace = true;
        item.Order = std::numeric_limits<int>::max();
        auto quad = [&](float x0, float y0, float x1, float y1) {
            for (Vec2 p : {Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0)}) {
                item.Vertices.push_back(Vertex2D{Vec3(p, 0.0f), Vec2(0.0f), color});
            }
        };
        float x0 = r.x - width;
        float y0 = r.y - width;
        float x1 = r.x + r.z + width;
        float y1 = r.y + r.w + width;
        quad(x0, y0, x1, r.y);
        quad(x0, r.y + r.w, x1, y1);
        quad(x0, r.y, r.x, r.y + r.w);
        quad(r.x + r.z, r.y, x1, r.y + r.w);
        renderer.Submit(std::move(item));
    };
    auto outlined = [&](Vec4 r) {
        ring(Vec4(r.x - 4.0f, r.y - 4.0f, r.z + 8.0f, r.w + 8.0f), 6.0f, Color{0.1f, 0.1f, 0.1f, 0.9f});
        ring(Vec4(r.x - 5.0f, r.y - 5.0f, r.z + 10.0f, r.w + 10.0f), 4.0f, Color{1.0f, 0.8f, 0.1f, 1.0f});
    };
    if (Object* focused = _focused.Get()) {
        Vec4 r;
        // A screen's focus group draws its own frame.
        if (GroupOf(focused) == nullptr && TargetRect(*focused, r)) {
            outlined(r);
        }
    } else if (_cursorShown) {
        outlined(Vec4(_cursor.x - 6.0f, _cursor.y - 6.0f, 12.0f, 12.0f));
    }
}

} // namespace pw::game
