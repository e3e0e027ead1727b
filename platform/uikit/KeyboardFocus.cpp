/*
 * Keeps one focused object per world and turns FocusActions into focus moves, slider steps and
 * pointer taps. BeginFrame finishes the previous tap, Targets takes a fresh ordered snapshot of
 * what can be pressed, Apply, GoBack or Show picks from that snapshot, and EndFrame hands the
 * result to the groups. Targets and StillTarget both judge an object by the pointer dispatcher's
 * first hit, as a click would. Each navigator in _groups holds a focus of its own beside _focused,
 * and _shown, the last one handed over, tells a focus set from elsewhere from an echo of ours.
 */
#include "platform/uikit/KeyboardFocus.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/input/Pressables.h"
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

namespace pw {

namespace {

// Whether a component makes its object something a press is for, and whether it takes one now.
// Pressables of other kinds (a clickable scene object) take one while active and enabled.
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
    return true;
}

// The way back of a target: its button's WayBack, else (content written before the field, and
// other widgets) its name's start.
WayBack WayBackOf(const Object& o) {
    // Only Guess falls through to the name. An explicit None is returned here, so a button named
    // "Backdrop" with None is no way back, while the same button with Guess counts as Back.
    if (const auto* b = o.Get<UIKitButton>(); b != nullptr && b->WayBack != WayBack::Guess) {
        return b->WayBack;
    }
    std::string name = o.Name();
    for (char& c : name) {
        // tolower is undefined for negative values other than EOF, and a plain char of a non-ASCII
        // name can be negative, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name.starts_with("cancel")) {
        return WayBack::Cancel;
    }
    return name.starts_with("back") ? WayBack::Back : WayBack::None;
}

// Square of a length, for comparisons.
float Length2(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

KeyboardFocus::KeyboardFocus(World& world) : _world(world) {
    _overlay = world.Get<Renderer>().AddOverlay([this](Renderer& r) {
        Object* focused = _focused.Get();
        Vec4 rect;
        // A screen's focus group draws its own frame.
        if (focused != nullptr && GroupOf(focused) == nullptr && TargetRect(*focused, rect)) {
            DrawRing(r, rect);
        }
    });
}

KeyboardFocus::~KeyboardFocus() {
    // The overlay's callback captured this, so it has to leave the renderer before this object is
    // gone. With no renderer found there is nothing to remove.
    if (Renderer* renderer = _world.Find<Renderer>()) {
        renderer->RemoveOverlay(_overlay);
    }
}

FocusNavigator* KeyboardFocus::GroupOf(Object* object) {
    // The walk starts at the object itself and the nearest enabled group wins; a disabled group is
    // passed over in favour of one further up.
    for (Object* o = object; o != nullptr; o = o->Parent()) {
        if (auto* group = o->Get<FocusNavigator>(); group != nullptr && group->IsActiveAndEnabled()) {
            return group;
        }
    }
    return nullptr;
}

bool KeyboardFocus::TargetRect(Object& object, Vec4& rect) const {
    if (auto* ui = object.Get<UIRect>()) {
        return ui->ScreenBounds(rect);
    }
    // A scene object: where the camera that shows it puts it, as a small square.
    for (Camera* camera : _world.FindAll<Camera>()) {
        // A camera that draws into a texture is skipped, since its pixel positions are not places
        // on the screen.
        if (!camera->IsActiveAndEnabled() || !camera->Sees(object.Layer()) || camera->TargetTexture) {
            continue;
        }
        Vec3 s = camera->WorldToScreen(object.Position());
        Vec4 view = camera->PixelRect();
        if (s.x < view.x || s.y < view.y || s.x > view.x + view.z || s.y > view.y + view.w) {
            continue;
        }
        constexpr float side = 60.0f;
        // The square is centred on the projected point, so Target::Centre gives that point back
        // for the hit test and the tap: a point at (400, 300) gives (370, 270, 60, 60).
        rect = Vec4(s.x - side * 0.5f, s.y - side * 0.5f, side, side);
        return true;
    }
    return false;
}

bool KeyboardFocus::StillTarget(Object& object) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    Vec4 rect;
    if (!TargetRect(object, rect)) {
        return false;
    }
    std::vector<PointerHit> hits =
        _world.Get<PointerDispatcher>().TargetsAt(Vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f));
    // The first hit may be a child of the object, because a press on a child still counts as
    // reaching the widget around it.
    return !hits.empty() && hits.front().Target != nullptr &&
           (hits.front().Target == &object || hits.front().Target->IsChildOf(&object));
}

std::vector<KeyboardFocus::Target> KeyboardFocus::Targets() {
    std::vector<Target> out;
    Input& input = _world.Get<Input>();
    PointerDispatcher& dispatcher = _world.Get<PointerDispatcher>();
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    for (Object* o : _world.Get<Pressables>().Objects(Pressable)) {
        if (!CanvasGroup::InteractableAt(*o)) {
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
        const WayBack back = WayBackOf(*o);
        t.Cancel = back == WayBack::Cancel;
        // A Cancel target is marked Back as well, so Show treats both kinds as back buttons and
        // GoBack can still look for Cancel alone first.
        t.Back = t.Cancel || back == WayBack::Back;
        t.Slider = o->Get<Slider>() != nullptr;
        t.Group = GroupOf(o);
        out.push_back(std::move(t));
    }
    // Rounding to whole rows gives a consistent order, which a "closer than 24 pixels" test would
    // not, as closeness does not carry over from pair to pair. Centres at y 100 and 107 both round
    // to row 4 and go by x; one at 109 falls in row 5.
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
        FocusNavigator* group = out[i].Group;
        std::vector<Object*> widgets = group != nullptr ? group->Focusables() : std::vector<Object*>{};
        // A target without a group has an empty widget list and is placed alone here. So is one
        // whose group does not list it among its Focusables, which keeps it from being lost.
        if (std::ranges::find(widgets, out[i].What.Get()) == widgets.end()) {
            placed[i] = true;
            ordered.push_back(out[i]);
            continue;
        }
        // Pulls the whole group forward in its own order. If the sorted list is A1, X, A2 and the
        // group's order is A2, A1, the result is A2, A1, X. The inner search can start at i
        // because every earlier entry is already placed.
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

void KeyboardFocus::BeginFrame(Input& input) {
    // The release comes one BeginFrame after Tap's press and at the same point, so the press lasts
    // a frame and then ends as a click on the same target.
    if (_releaseNext) {
        _releaseNext = false;
        input.ReleasePointer(_releaseAt);
    }
    // A drop-down we opened: its list's selected row takes the focus, for Up / Down to choose.
    if (_opening > 0) {
        // The list need not exist right after the tap, so it is looked for during a few frames and
        // then given up. Finding it zeroes the counter, so the focus jumps to the selected row
        // once and later moves within the list are left alone.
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
}

// Works in two directions. With adopt it reads the groups' focus into _focused and changes no
// group; without it, it pushes _focused into the group that contains it and clears the others, so
// one group at most keeps a focus.
bool KeyboardFocus::SyncGroups(bool adopt) {
    bool adopted = false;
    Object* focused = _focused.Get();
    FocusNavigator* wanted = focused != nullptr ? GroupOf(focused) : nullptr;
    // Clearing _shown lets Busy turn false once the focus has left the groups.
    if (!adopt && wanted == nullptr) {
        _shown = nullptr;
    }
    // In hierarchy order, as a walk of the scenes meets them.
    std::vector<Object*> objects;
    // One object can carry several navigators, so its object is listed once here, and the loop
    // after the sort brings back all groups on it.
    for (FocusNavigator* group : _groups) {
        if (std::ranges::find(objects, &group->GetObject()) == objects.end()) {
            objects.push_back(&group->GetObject());
        }
    }
    SortInHierarchyOrder(_world, objects);
    std::vector<FocusNavigator*> groups;
    for (Object* o : objects) {
        for (FocusNavigator* group : _groups) {
            if (&group->GetObject() == o) {
                groups.push_back(group);
            }
        }
    }
    for (FocusNavigator* group : groups) {
        if (!group->IsActiveAndEnabled()) {
            continue;
        }
        Object* theirs = group->Focused();
        if (adopt) {
            // A group focus equal to _shown is only what was handed to it earlier, not a new
            // request. If several groups have a new one, the last in hierarchy order wins.
            if (theirs != nullptr && theirs != _shown.Get() && theirs != focused) {
                _focused = theirs;
                adopted = true;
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
    return adopted;
}

void KeyboardFocus::JoinGroup(FocusNavigator& group) {
    // The list holds plain pointers, so a group must leave before it is destroyed. Joining twice
    // keeps a single entry, so one LeaveGroup is enough.
    if (std::ranges::find(_groups, &group) == _groups.end()) {
        _groups.push_back(&group);
    }
}

void KeyboardFocus::LeaveGroup(FocusNavigator& group) {
    std::erase(_groups, &group);
}

bool KeyboardFocus::AdoptGroupFocus() {
    return SyncGroups(true);
}

void KeyboardFocus::DropGone() {
    // The order of the three steps matters: _inList must still tell where the focus was before
    // this call when the second step reads it, and is worked out anew only at the end. A chosen
    // row vanishes with its list, the focus becomes empty, and the drop-down takes it back.
    if (Object* focused = _focused.Get(); focused != nullptr && !StillTarget(*focused)) {
        _focused = nullptr;
    }
    if (Object* dropdown = _dropdown.Get();
        _inList && _focused.Get() == nullptr && dropdown != nullptr && StillTarget(*dropdown)) {
        _focused = dropdown;
    }
    _inList = _focused.Get() != nullptr && _focused.Get()->Get<DropdownItem>() != nullptr;
}

void KeyboardFocus::EndFrame(bool groups) {
    if (groups || _focused.Get() != nullptr) {
        SyncGroups(false);
    }
    // With --trace, every change of focus is a log line, so runs can check the focus order.
    if (_world.Options().Trace && _focused.Get() != _traced.Get()) {
        _traced = _focused;
        Log::Info("focus: " + (_focused.Get() != nullptr ? _focused.Get()->Path() : std::string("none")));
    }
}

void KeyboardFocus::Tap(Vec2 at, Object* what) {
    // With --trace, every press of ours is a log line too, so runs can check what was pressed.
    if (_world.Options().Trace && what != nullptr) {
        Log::Info("focus-press: " + what->Path());
    }
    // Remembers the drop-down for both BeginFrame, which follows the focus into its list, and
    // GoBack, which closes that list.
    if (what != nullptr && what->Get<Dropdown>() != nullptr) {
        _dropdown = what;
        _opening = 4;
    }
    Input& input = _world.Get<Input>();
    input.MovePointer(at);
    input.PressPointer(at);
    // Only the press happens here; BeginFrame has to run in the next frame for the pointer to be
    // released.
    _releaseNext = true;
    _releaseAt = at;
}

void KeyboardFocus::GoBack(const std::vector<Target>& targets) {
    // An open list closes first; then the focused screen's own way back, a dialog's cancel and
    // the screen's back button.
    if (Object* open = _dropdown.Get()) {
        // _dropdown stays set after its list has closed, so ListObject decides whether there is
        // something to close.
        if (auto* dropdown = open->Get<Dropdown>(); dropdown != nullptr && dropdown->ListObject()) {
            dropdown->Hide();
            _focused = open;
            return;
        }
    }
    if (FocusNavigator* group = _focused.Get() ? GroupOf(_focused.Get()) : nullptr;
        group != nullptr && group->HasBack()) {
        // Cleared before the event is raised, so a focus that a listener sets is not wiped
        // afterwards.
        _focused = nullptr;
        group->OnBack.Raise({});
        return;
    }
    // Two searches are needed because Cancel targets also carry Back: with a Back button first and
    // a Cancel button fourth, a single search for Back would press the wrong one.
    auto back = std::ranges::find_if(targets, [](const Target& t) { return t.Cancel; });
    if (back == targets.end()) {
        back = std::ranges::find_if(targets, [](const Target& t) { return t.Back; });
    }
    if (back != targets.end()) {
        _focused = nullptr;
        Tap(back->Centre(), back->What.Get());
        return;
    }
    for (const Target& t : targets) {
        if (t.Group != nullptr && t.Group->HasBack()) {
            t.Group->OnBack.Raise({});
            return;
        }
    }
}

void KeyboardFocus::Show(const std::vector<Target>& targets, FocusAction action) {
    if (targets.empty()) {
        return;
    }
    Input& input = _world.Get<Input>();
    const Vec2 middle =
        Vec2(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())) * 0.5f;
    // The target nearest the middle of the screen, leaving back buttons for Back.
    const Target* best = nullptr;
    for (const Target& t : targets) {
        // A target that is no back button beats any back button whatever the distance; distance
        // decides only between two of the same kind. A back button 100 pixels from the middle
        // loses to a plain button 300 away.
        if (!best || (best->Back && !t.Back) ||
            (best->Back == t.Back && Length2(t.Centre() - middle) < Length2(best->Centre() - middle))) {
            best = &t;
        }
    }
    // A screen with a focus group starts at its first widget (going up or back: its last), so a
    // menu's focus starts where its designer put the first entry.
    auto grouped = std::ranges::find_if(targets, [](const Target& t) { return t.Group != nullptr; });
    const bool backwards =
        action == FocusAction::Previous || action == FocusAction::Left || action == FocusAction::Up;
    if (grouped != targets.end()) {
        FocusNavigator* group = grouped->Group;
        best = &*grouped;
        // Going backwards, each later member of the group replaces the one before, which leaves
        // its last target in the list.
        for (const Target& t : targets) {
            if (t.Group == group && backwards) {
                best = &t;
            }
        }
    }
    // Next and Previous override the choices above and take the ends of the whole order, grouped
    // or not.
    if (action == FocusAction::Next) {
        best = &targets.front();
    } else if (action == FocusAction::Previous) {
        best = &targets.back();
    }
    _focused = best->What;
}

bool KeyboardFocus::Apply(const std::vector<Target>& targets, FocusAction action) {
    auto current =
        std::ranges::find_if(targets, [&](const Target& t) { return t.What.Get() == _focused.Get(); });
    // False means that nothing was done, for Back as well; GoBack itself needs no focused target.
    if (current == targets.end()) {
        return false;
    }
    switch (action) {
    case FocusAction::Next:
    case FocusAction::Previous: {
        auto index = static_cast<std::size_t>(current - targets.begin());
        std::size_t n = targets.size();
        // Adding n before taking 1 keeps the unsigned index from wrapping below zero: at index 0
        // of 5, Previous gives (0 + 5 - 1) % 5 = 4. n is at least 1, since the current target was
        // found in the list.
        _focused = targets[action == FocusAction::Previous ? (index + n - 1) % n : (index + 1) % n].What;
        return true;
    }
    case FocusAction::Left:
    case FocusAction::Right:
    case FocusAction::Up:
    case FocusAction::Down: {
        const Vec2 direction = action == FocusAction::Left    ? Vec2(-1, 0)
                               : action == FocusAction::Right ? Vec2(1, 0)
                               : action == FocusAction::Up    ? Vec2(0, -1)
                                                              : Vec2(0, 1);
        Slider* slider = current->Slider ? _focused.Get()->Get<Slider>() : nullptr;
        if (slider != nullptr && direction.x != 0.0f) {
            float stepSize = current->Group != nullptr ? current->Group->SliderStepOf(*slider)
                                                       : (slider->MaxValue - slider->MinValue) / 10.0f;
            // Clamping makes the last step end at the limit: on a slider from 0 to 50 outside a
            // group the step is 5, so Right at 48 gives 50. MinValue must not exceed MaxValue, as
            // std::clamp requires.
            slider->SetValue(
                std::clamp(slider->GetValue() + direction.x * stepSize, slider->MinValue, slider->MaxValue));
        } else {
            Move(targets, direction);
        }
        return true;
    }
    case FocusAction::Press:
        if (current->Slider) {
            return false; // a slider keeps its value: Left and Right move it
        }
        Tap(current->Centre(), _focused.Get());
        return true;
    case FocusAction::Back:
        GoBack(targets);
        return true;
    }
    return false;
}

void KeyboardFocus::Move(const std::vector<Target>& targets, Vec2 direction) {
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
    // Gives the low and high end of a rectangle, along the direction of movement or across it, so
    // the scoring below serves both axes.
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
        // Going right from a target spanning x 100 to 200, a centre at 190 is passed over and one
        // at 210 counts.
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
        // Among level targets the offset hardly weighs: 100 pixels to the side cost as much as 1
        // pixel of gap. For the others, a gap of 20 with 30 to the side scores 80.
        const float score = level ? gap + 0.01f * offset : gap + 2.0f * side;
        // A level target replaces one that is not level even with a worse score. On equal scores
        // the earlier target stays, and with no candidate at all the focus does not move.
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

void KeyboardFocus::DrawRing(Renderer& renderer, Vec4 rect) {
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
        // The top and bottom strips include the corners and the side strips fit between them, so
        // no pixel is covered twice, which would show in a colour that is not fully opaque.
        quad(x0, y0, x1, r.y);
        quad(x0, r.y + r.w, x1, y1);
        quad(x0, r.y, r.x, r.y + r.w);
        quad(r.x + r.z, r.y, x1, r.y + r.w);
        renderer.Submit(std::move(item));
    };
    const Vec4 r = rect;
    // The dark ring covers 4 to 10 pixels outside the target and the bright one 5 to 9, leaving a
    // dark rim of 1 pixel on both sides that sets it off from any background.
    ring(Vec4(r.x - 4.0f, r.y - 4.0f, r.z + 8.0f, r.w + 8.0f), 6.0f, Color{0.1f, 0.1f, 0.1f, 0.9f});
    ring(Vec4(r.x - 5.0f, r.y - 5.0f, r.z + 10.0f, r.w + 10.0f), 4.0f, Color{1.0f, 0.8f, 0.1f, 1.0f});
}

} // namespace pw
