/*
 * Makes actions from their registered type names, either by direct call or while reading scene
 * data, and links a running action back to its machine. Both ways of making one look the name up
 * through ActionType, create the object and call Reset before anything else touches it. From then
 * on the action reaches its object, its world and the event queue through the machine pointer that
 * StateMachine sets, and Finish reports back along the same pointer.
 */
#include "platform/fsm/MachineAction.h"

#include "platform/core/Log.h"
#include "platform/core/NearestName.h"
#include "platform/fsm/StateMachine.h"

namespace pw {

const TypeInfo& MachineAction::StaticType() {
    static const TypeInfo& info = DefineType<MachineAction>("MachineAction", TypeKind::Other, nullptr);
    return info;
}

// Calling StaticType during static initialization registers the base type without waiting for a
// first use.
[[maybe_unused]] static const bool machineActionRegistered = (MachineAction::StaticType(), true);

void MachineAction::Finish() {
    if (_finished) {
        return;
    }
    // Set before the machine is told, because CheckFinished reads this flag on each action of the
    // state. It stays set until EnterCurrent clears it, so further calls during the same entry do
    // nothing.
    _finished = true;
    if (_machine != nullptr) {
        _machine->ActionFinished(*this);
    }
}

Object& MachineAction::GetObject() const {
    return _machine->GetObject();
}

World& MachineAction::GetWorld() const {
    return _machine->GetWorld();
}

void MachineAction::SendEvent(const std::string& name) {
    if (_machine == nullptr) {
        Log::Error(GetType().Name + ": cannot send '" + name + "' before the action belongs to a machine");
        return;
    }
    _machine->SendEvent(name);
}

namespace {
const TypeInfo* ActionType(const std::string& name) {
    const TypeInfo* type = TypeRegistry::Find(name);
    if (type == nullptr || type->Kind != TypeKind::Action || !type->IsA(MachineAction::StaticType()) ||
        !type->Create) {
        return nullptr;
    }
    return type;
}
} // namespace

std::shared_ptr<MachineAction> CreateAction(const std::string& typeName) {
    const TypeInfo* type = ActionType(typeName);
    if (type == nullptr) {
        Log::Error("unknown state-machine action type '" + typeName + "'");
        return nullptr;
    }
    auto action = std::static_pointer_cast<MachineAction>(type->Create());
    action->Reset();
    return action;
}

bool Serializer<std::shared_ptr<MachineAction>>::Read(const Value& v, std::shared_ptr<MachineAction>& out,
                                                      ReadContext& rc) {
    out.reset();
    if (!v.is_object() || !v.contains("type") || !v["type"].is_string()) {
        rc.Error("expected an action {\"type\": \"ActionTypeName\", ...fields}");
        return false;
    }
    std::string typeName = v["type"].get<std::string>();
    const TypeInfo* type = ActionType(typeName);
    if (type == nullptr) {
        rc.Error("unknown state-machine action type '" + typeName + "'" +
                 DidYouMeanType(typeName, TypeKind::Action));
        return false;
    }
    auto action = std::static_pointer_cast<MachineAction>(type->Create());
    action->Reset();
    // ReadFields works on the same context, so the caller's field name is put back afterwards for
    // its own later errors.
    std::string outerField = rc.Field;
    bool ok = ReadFields(*action, v, rc);
    rc.Field = outerField;
    // The action is handed over even when some field failed to read; the result alone tells the
    // caller about the failure.
    out = std::move(action);
    return ok;
}

Value Serializer<std::shared_ptr<MachineAction>>::Write(const std::shared_ptr<MachineAction>& v,
                                                        WriteContext& wc) {
    if (!v) {
        return nullptr;
    }
    return WriteFields(*v, wc);
}

} // namespace pw
