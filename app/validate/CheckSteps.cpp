// Story steps that never come: states of a machine no transition leads to from its start, and
// states that wait for a step past the end of their scene's strip.
#include "app/validate/Checks.h"

#include <map>
#include <set>

namespace pw::app {

namespace {

using Level = Problem::Level;

void CheckMachine(ContentCheck& check, const ContentFile& f, const Value& c, const std::string& path,
                  int sequencers, int steps) {
    const std::string machine = Text(c, "Name").empty() ? path : Text(c, "Name");
    std::map<std::string, const Value*> states;
    for (const Value& state : c["States"]) {
        if (!Text(state, "Name").empty()) {
            states.emplace(Text(state, "Name"), &state);
        }
    }
    std::set<std::string> reached;
    std::vector<std::string> todo;
    auto reach = [&](const Value& transitions) {
        if (!transitions.is_array()) {
            return;
        }
        for (const Value& t : transitions) {
            if (states.contains(Text(t, "To")) && reached.insert(Text(t, "To")).second) {
                todo.push_back(Text(t, "To"));
            }
        }
    };
    std::string start = Text(c, "StartState");
    if (start.empty() && !c["States"].empty()) {
        start = Text(c["States"][0], "Name");
    }
    if (!states.contains(start)) {
        return; // the machine's own check reports a missing start state
    }
    reached.insert(start);
    todo.push_back(start);
    reach(c.value("GlobalTransitions", Value()));
    while (!todo.empty()) {
        const Value* state = states[todo.back()];
        todo.pop_back();
        reach(state->value("Transitions", Value()));
    }
    // Named as the other checks name fields, by their place in the lists; a script's places
    // are looked up by the state's name and the action's type from these.
    for (std::size_t i = 0; i < c["States"].size(); ++i) {
        const Value& state = c["States"][i];
        const std::string name = Text(state, "Name");
        const std::string field = "StateMachine.States[" + std::to_string(i) + "]";
        if (!name.empty() && !reached.contains(name)) {
            check.Add(Level::Warning, f.Path, path, field,
                      "machine " + machine + ": state " + name + " is never reached: no transition from " +
                          start + " leads to it");
        }
        // With more than one sequencer in the scene, which strip a step counts on is not known here.
        if (sequencers != 1 || !state.contains("Actions") || !state["Actions"].is_array()) {
            continue;
        }
        for (std::size_t j = 0; j < state["Actions"].size(); ++j) {
            const Value& a = state["Actions"][j];
            if (Text(a, "type") != "ArriveAtStep" || !a.contains("step") || !a["step"].is_number_integer()) {
                continue;
            }
            const int step = a["step"].get<int>();
            if (step < 0 || step >= steps) {
                check.Add(Level::Warning, f.Path, path, field + ".Actions[" + std::to_string(j) + "].step",
                          "machine " + machine + ": state " + name + " waits for step " +
                              std::to_string(step) + ", but the strip's steps are 0 to " +
                              std::to_string(steps - 1) + ": the story never arrives there");
            }
        }
    }
}

} // namespace

void CheckSteps(ContentCheck& check) {
    for (const ContentFile& f : check.Scenes) {
        // The step listeners listen to their scene's sequencer.
        int steps = -1;
        int sequencers = 0;
        EachComponent(f.Data, [&](const Value& c, const TypeInfo&, const std::string&) {
            if (Text(c, "type") == "StepSequencer") {
                ++sequencers;
                steps =
                    c.contains("Steps") && c["Steps"].is_array() ? static_cast<int>(c["Steps"].size()) : 0;
            }
        });
        EachComponent(f.Data, [&](const Value& c, const TypeInfo&, const std::string& path) {
            if (Text(c, "type") == "StateMachine" && c.contains("States") && c["States"].is_array()) {
                CheckMachine(check, f, c, path, sequencers, steps);
            }
        });
    }
}

} // namespace pw::app
