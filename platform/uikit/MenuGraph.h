#pragma once

#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/uikit/GameEvents.h"

#include <string>
#include <vector>

namespace pw {

// A move of the menu graph: on the game event Event, go to the node To.
struct MenuTransition {
    std::string Event;
    std::string To;
    static void Describe(RecordBuilder<MenuTransition>& r) {
        r.Field("Event", &MenuTransition::Event).Field("To", &MenuTransition::To);
    }
};

// One screen state of the menus: which views (UI objects) it shows and hides, what it announces
// when it is entered, and where game events lead from it.
struct MenuNode {
    std::string Name;
    std::vector<Ref<Object>> Show;
    std::vector<Ref<Object>> Hide;
    // Game events sent, in order, once the node is entered.
    std::vector<std::string> SendOnEnter;
    // Designer calls made once the node is entered, before SendOnEnter.
    DesignerEvent OnEnter;
    std::vector<MenuTransition> Transitions;
    // Real-time seconds a move with transition takes before the node is entered, default 0 (the
    // move then still waits for the next frame).
    float TransitionSeconds = 0.0f;
    static void Describe(RecordBuilder<MenuNode>& r);
};

// The menu graph: a scene component holding named nodes, one of them active. Game events move it
// along its transitions (with transition); code moves it with SetActiveNode.
//
// Entering a node: the views of the previous node that the new node does not show are hidden,
// then the node's Hide views are hidden and its Show views shown, then OnEnter is raised and the
// SendOnEnter events are sent. A move with transition enters the node after TransitionSeconds of
// real time, never before the next frame, so that whoever sent the triggering event can still
// subscribe to what the node sends; a later move cancels a pending one.
class MenuGraph : public Component {
    PW_TYPE(MenuGraph)
public:
    // The name code looks the graph up by ("MenuController").
    std::string Name;
    std::vector<MenuNode> Nodes;
    // Transitions that apply whatever node is active (a node's own ones are tried first).
    std::vector<MenuTransition> GlobalTransitions;
    // Node entered at creation without transition; empty: none.
    std::string StartNode;

    static void Describe(TypeBuilder<MenuGraph>& t);

    // The first active graph of the loaded scenes with that Name, or nullptr.
    static MenuGraph* Find(World& world, const std::string& name);

    const MenuNode* FindNode(const std::string& name) const;
    // Logs an error and does nothing when no node has that name.
    void SetActiveNode(const std::string& name, bool withTransition);
    // Empty before any node was entered.
    const std::string& ActiveNode() const { return _active; }
    // The node a pending move with transition goes to, or empty.
    const std::string& PendingNode() const { return _pending; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleGameEvent(const std::string& name);
    void Enter(const std::string& name);
    Routine MoveAfter(std::string name, float seconds);

    std::string _active;
    std::string _pending;
    RoutineId _move = 0;
    GameEventSubscription _subscription;
};

} // namespace pw
