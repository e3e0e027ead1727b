// Machine events: every field described as sending an event is matched with the machines whose
// transitions handle it, and every handled event with a sender.
#include "app/validate/Checks.h"

#include "game/script/ComicScript.h"

#include <algorithm>
#include <map>
#include <set>

namespace pw::app {

namespace {

using Level = Problem::Level;

struct Machine {
    std::string File;
    std::string Object;
    std::string Name;
    std::map<std::string, std::string> Handled; // event -> where (the transition's field)
};

struct Sent {
    std::string File;
    std::string Object;
    std::string Field;
    std::string Event;
    std::string Target; // machine key ("file|object path"); empty: every machine
};

// Events the game's code sends to the machines it is wired to by its own rules, whatever the
// data says: a state's end, a mini-game's start and end, a choice taken.
bool SentByCode(const std::string& event) {
    if (event == "FINISHED" || event == "StartExternal" || event == "EndGameExternal") {
        return true;
    }
    const std::string choice = "OptionSelect";
    return event.size() > choice.size() && event.starts_with(choice) &&
           std::all_of(event.begin() + static_cast<std::ptrdiff_t>(choice.size()), event.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void CheckEvents(ContentCheck& check) {
    std::map<std::string, Machine> machines;
    std::vector<Sent> sent;
    // Per file, how often each text stands outside the handled events: a text there may name an
    // event for a sender no description tells of.
    std::map<std::string, std::map<std::string, int>> otherStrings;

    auto collect = [&](const ContentFile& f) {
        std::map<std::string, std::string> idToPath;
        EachObject(f.Data, [&](const Value& o, const std::string& path) {
            std::string id = Text(o, "id");
            if (!id.empty()) {
                idToPath["#" + id] = path;
            }
        });
        // A machine reference ("#id", a path, or {"object": ...}) as a machine key; "?" when it
        // leads nowhere the check can follow.
        auto resolve = [&](const Value* ref, bool emptyIsOwn, const std::string& own) -> std::string {
            if (ref == nullptr || ref->is_null() || (ref->is_string() && ref->get<std::string>().empty())) {
                return emptyIsOwn ? own : std::string("?");
            }
            std::string text = ref->is_string() ? ref->get<std::string>() : Text(*ref, "object");
            if (text.starts_with("#")) {
                auto it = idToPath.find(text);
                return it != idToPath.end() ? f.Path + "|" + it->second : std::string("?");
            }
            return text.empty() ? std::string("?") : f.Path + "|" + text;
        };
        std::map<std::string, int>& strings = otherStrings[f.Path];
        EachString(f.Data, [&](const std::string& s) { ++strings[s]; });

        WalkRoles(f, [&](const RoleSite& site) {
            const std::string own = f.Path + "|" + site.Object;
            switch (site.Role.What) {
            case FieldRole::Kind::SendsEvent: {
                const std::string target = resolve(site.Machine, site.EmptyIsOwn, own);
                if (!site.Event.empty() && target != "?") {
                    sent.push_back(Sent{f.Path, site.Object, site.Field, site.Event, target});
                }
                break;
            }
            case FieldRole::Kind::BroadcastsEvent:
                if (!site.Event.empty()) {
                    sent.push_back(Sent{f.Path, site.Object, site.Field, site.Event, ""});
                }
                break;
            case FieldRole::Kind::HandlesEvent: {
                Machine& m = machines[own];
                m.File = f.Path;
                m.Object = site.Object;
                if (site.Data.is_string() && !site.Data.get<std::string>().empty()) {
                    m.Handled.emplace(site.Data.get<std::string>(), site.Field);
                    --strings[site.Data.get<std::string>()];
                }
                break;
            }
            case FieldRole::Kind::MachineName: {
                Machine& m = machines[own];
                m.File = f.Path;
                m.Object = site.Object;
                m.Name = site.Data.is_string() ? site.Data.get<std::string>() : std::string();
                break;
            }
            default:
                break;
            }
        });
    };
    for (const ContentFile& f : check.Scenes) {
        collect(f);
    }
    for (const ContentFile& f : check.Assets) {
        collect(f);
    }
    for (auto& [key, m] : machines) {
        if (m.Name.empty()) {
            m.Name = m.Object;
        }
    }

    // The events handled, for the nearest of a name sent but not handled.
    std::vector<std::string> everyHandled;
    for (const auto& [key, m] : machines) {
        for (const auto& [event, where] : m.Handled) {
            everyHandled.push_back(event);
        }
    }
    auto handledBy = [](const Machine& m) {
        std::vector<std::string> events;
        for (const auto& [event, where] : m.Handled) {
            events.push_back(event);
        }
        return events;
    };
    std::set<std::string> broadcast;
    for (const Sent& s : sent) {
        if (s.Target.empty()) {
            broadcast.insert(s.Event);
        }
    }
    std::map<std::string, std::set<std::string>> sentTo; // machine key -> events
    for (const Sent& s : sent) {
        if (s.Target.empty()) {
            const bool handled = std::any_of(machines.begin(), machines.end(), [&](const auto& m) {
                return m.second.Handled.contains(s.Event);
            });
            if (!handled) {
                check.Add(Level::Warning, s.File, s.Object, s.Field,
                          "event \"" + s.Event + "\" is sent to every machine, but no machine handles it" +
                              game::DidYouMean(s.Event, everyHandled));
            }
            continue;
        }
        sentTo[s.Target].insert(s.Event);
        auto machine = machines.find(s.Target);
        if (machine == machines.end()) {
            continue; // not a machine: the reader reports a reference of the wrong kind
        }
        if (!machine->second.Handled.contains(s.Event) && s.Event != "FINISHED") {
            check.Add(Level::Warning, s.File, s.Object, s.Field,
                      "event \"" + s.Event + "\" is sent to machine " + machine->second.Name +
                          ", but none of its states handles it" +
                          game::DidYouMean(s.Event, handledBy(machine->second)));
        }
    }
    for (const auto& [key, m] : machines) {
        const std::map<std::string, int>& strings = otherStrings[m.File];
        for (const auto& [event, where] : m.Handled) {
            auto mentioned = strings.find(event);
            if (SentByCode(event) || sentTo[key].contains(event) || broadcast.contains(event) ||
                (mentioned != strings.end() && mentioned->second > 0)) {
                continue;
            }
            // The nearest of the events sent to this machine or to every machine.
            std::vector<std::string> sentHere(sentTo[key].begin(), sentTo[key].end());
            sentHere.insert(sentHere.end(), broadcast.begin(), broadcast.end());
            check.Add(Level::Warning, m.File, m.Object, where,
                      "machine " + m.Name + " handles event \"" + event + "\", but nothing sends it" +
                          game::DidYouMean(event, sentHere));
        }
    }
}

} // namespace pw::app
