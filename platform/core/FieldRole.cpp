/*
 * Words a field's role as a short English phrase for listings: the kind picks the phrase, and the
 * optional texts that are set fill it in.
 */
#include "platform/core/FieldRole.h"

#include "platform/core/TypeRegistry.h"

namespace pw {

std::string FieldRole::Describe() const {
    switch (What) {
    case Kind::None:
        return {};
    case Kind::SendsEvent:
        // A fixed event is tested first, so with Event "Open" the result is: sends "Open" to this
        // machine, whatever To holds.
        if (!Event.empty()) {
            return "sends \"" + Event + "\" to this machine";
        }
        if (To.empty()) {
            return "a machine event sent to its own machine";
        }
        return "a machine event sent to the machine in " + To + (EmptyToIsOwn ? " (empty: its own)" : "");
    case Kind::BroadcastsEvent:
        return "a machine event sent to every machine";
    case Kind::HandlesEvent:
        return "a machine event handled";
    case Kind::MachineName:
        return "the machine's name";
    case Kind::Term:
        return (Detail.empty() ? std::string("a term") : "a term (" + Detail + ")") +
               (Under.empty() ? std::string() : ", shown in " + Under);
    case Kind::ShowsTerms:
        return "shows the " + Detail + " terms of the asset in " + To + ", cloned under " + Under;
    case Kind::Scene:
        return Detail.empty() ? "a scene" : "a scene (" + Detail + ")";
    case Kind::SceneOrder:
        return "the story's order of scenes";
    case Kind::Asset:
        // AssetType is a function pointer, called only when the text is made, so building a role
        // does not need the type's description yet.
        return AssetType != nullptr ? "the path of a " + AssetType().Name + " asset" : "the path of an asset";
    case Kind::Calls:
        return "calls";
    }
    return {};
}

} // namespace pw
