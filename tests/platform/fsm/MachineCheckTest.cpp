/*
 * Checks that the faults of the machines in a loaded scene are collected from their data, without
 * running them. The test loads one machine on an active object and one on an inactive object,
 * compares the whole list of messages, and then lets a single machine validate itself and looks
 * for its share in the log.
 */
#include "FsmTestSupport.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(CheckStateMachines, ReportsEveryActionErrorAndUnknownStateOfEveryMachine) {
    test::TestWorld t;
    test::LoadObjects(t, R"([
      {"name": "Story", "components": [{"type": "StateMachine", "Name": "Scene", "StartState": "A",
        "States": [{"Name": "A", "Actions": [
            {"type": "ProbeAction", "Error": "broken"},
            {"type": "ProbeAction"},
            {"type": "SendEventAction"},
            {"type": "CallOperationAction", "Type": "StateMachine", "Method": "Fly"}],
          "Transitions": [{"Event": "Go", "To": "Nowhere"}]}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "StateMachine", "StartState": "Missing",
        "States": [{"Name": "A", "Actions": [{"type": "CallOperationAction", "Type": "StateMachine",
                                              "Method": "SendEvent", "Args": ["Go"]}]}]}]}])");
    std::vector<std::string> errors = CheckStateMachines(t.TheWorld);
    // The order counts: a state's transitions come before its actions. The second ProbeAction and
    // the valid SendEvent call add nothing. Hidden appears twice because its machine has no Name
    // and the object's name stands in.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Story: Scene: A: event 'Go' leads to the unknown state 'Nowhere'",
                          "Story: Scene: A: ProbeAction: broken",
                          "Story: Scene: A: SendEventAction: Action sends no events!",
                          "Story: Scene: A: CallOperationAction: StateMachine has no operation Fly",
                          "Hidden: Hidden: no start state 'Missing'",
                      }));
    // The content checker reaches the same findings through the validate moment.
    t.TheWorld.FindObject("Story")->Get<StateMachine>()->OnValidate();
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Story: Scene: A: ProbeAction: broken"));
    // Four of the five findings belong to Story; the fifth is Hidden's, whose OnValidate was not
    // called.
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 4);
}

} // namespace
} // namespace pw
