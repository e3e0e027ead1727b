/*
 * Moves a menu between named nodes, switching views and sending events as each is entered. A game
 * event is matched against the active node's transitions, then the global ones, and a match goes
 * through SetActiveNode. That either enters the node at once or starts a routine that enters it
 * later. At most one such move is pending, tracked by _move and _pending, which are set and
 * cleared together.
 */
#include "platform/uikit/MenuGraph.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(MenuGraph, Component)

void MenuNode::Describe(RecordBuilder<MenuNode>& r) {
    r.Field("Name", &MenuNode::Name)
        .Field("Show", &MenuNode::Show)
        .Field("Hide", &MenuNode::Hide)
        .Field("SendOnEnter", &MenuNode::SendOnEnter)
        .Field("OnEnter", &MenuNode::OnEnter)
        .Field("Transitions", &MenuNode::Transitions)
        .Field("TransitionSeconds", &MenuNode::TransitionSeconds);
}

void MenuGraph::Describe(TypeBuilder<MenuGraph>& t) {
    t.Field("Name", &MenuGraph::Name)
        .Field("Nodes", &MenuGraph::Nodes)
        .Field("GlobalTransitions", &MenuGraph::GlobalTransitions)
        .Field("StartNode", &MenuGraph::StartNode);
    t.Method("SetActiveNode", &MenuGraph::SetActiveNode);
}

MenuGraph* MenuGraph::Find(World& world, const std::string& name) {
    for (MenuGraph* graph : world.FindAll<MenuGraph>()) {
        if (graph->Name == name) {
            return graph;
        }
    }
    return nullptr;
}

// The pointer refers into Nodes, so it holds only until that list is changed.
const MenuNode* MenuGraph::FindNode(const std::string& name) const {
    auto it = std::find_if(Nodes.begin(), Nodes.end(), [&](const MenuNode& n) { return n.Name == name; });
    return it == Nodes.end() ? nullptr : &*it;
}

void MenuGraph::OnCreate() {
    if (!StartNode.empty()) {
        SetActiveNode(StartNode, false);
    }
}

void MenuGraph::OnEnable() {
    _subscription.Listen(GetWorld(), [this](const std::string& name) { HandleGameEvent(name); });
}

void MenuGraph::OnDisable() {
    _subscription.Reset();
    // A disabled graph does not move: a pending move is dropped.
    if (_move != 0) {
        StopRoutine(_move);
        _move = 0;
    }
    _pending.clear();
}

void MenuGraph::SetActiveNode(const std::string& name, bool withTransition) {
    // Checked first, so an unknown name leaves a pending move running.
    if (FindNode(name) == nullptr) {
        Log::Error("MenuGraph " + Name + ": no node named '" + name + "'");
        return;
    }
    // Even an immediate move cancels the pending one, which would otherwise enter its own node
    // afterwards.
    if (_move != 0) {
        StopRoutine(_move);
        _move = 0;
        _pending.clear();
    }
    if (!withTransition) {
        Enter(name);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Error("MenuGraph " + Name + ": cannot move to '" + name + "' with transition while inactive");
        return;
    }
    _pending = name;
    // The delay comes from the node being entered, not the one being left.
    _move = StartRoutine(MoveAfter(name, FindNode(name)->TransitionSeconds));
}

// Takes the name by value because the routine outlives the caller's string. With 0 seconds it
// enters on the next frame; with 0.5 it waits for that frame and then half a second more.
Routine MenuGraph::MoveAfter(std::string name, float seconds) {
    co_await NextFrame();
    if (seconds > 0.0f) {
        co_await WaitRealSeconds(seconds);
    }
    // Cleared before Enter, so that a SetActiveNode call made while entering does not stop the
    // routine it is running in.
    _move = 0;
    _pending.clear();
    Enter(name);
}

void MenuGraph::Enter(const std::string& name) {
    const MenuNode* previous = FindNode(_active);
    // Copied: designer calls and listeners below may edit the graph.
    MenuNode node = *FindNode(name);
    // Set before anything is raised, so events sent below are matched against the new node's
    // transitions.
    _active = name;
    if (previous != nullptr) {
        for (const Ref<Object>& view : previous->Show) {
            // If the old node shows A and B and the new one B and C, only A is hidden here,
            // sparing B an off-and-on switch.
            bool kept = std::any_of(node.Show.begin(), node.Show.end(),
                                    [&](const Ref<Object>& v) { return v == view; });
            if (!kept && view) {
                view->SetActive(false);
            }
        }
    }
    for (const Ref<Object>& view : node.Hide) {
        if (view) {
            view->SetActive(false);
        }
    }
    // Runs after the Hide loop, so a view in both lists ends up shown.
    for (const Ref<Object>& view : node.Show) {
        if (view) {
            view->SetActive(true);
        }
    }
    node.OnEnter.Raise();
    GameEvents& bus = GetWorld().Get<GameEvents>();
    for (const std::string& event : node.SendOnEnter) {
        bus.Send(event);
    }
}

void MenuGraph::HandleGameEvent(const std::string& name) {
    if (name.empty()) {
        return;
    }
    auto match = [&](const std::vector<MenuTransition>& list) -> const MenuTransition* {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const MenuTransition& t) { return t.Event == name; });
        return it == list.end() ? nullptr : &*it;
    };
    const MenuTransition* move = nullptr;
    if (const MenuNode* node = FindNode(_active)) {
        move = match(node->Transitions);
    }
    if (move == nullptr) {
        move = match(GlobalTransitions);
    }
    if (move != nullptr) {
        // Copied because move points into the graph's own transition lists.
        std::string to = move->To;
        SetActiveNode(to, true);
    }
}

} // namespace pw
