#pragma once

#include <string>

namespace pw {

struct TypeInfo;

// What a field's value means beyond its data type, said where the type describes the field
// (TypeBuilder::As, RecordBuilder::As), so that the content checks follow every field that sends
// a machine event, handles one, names a term, a scene or an asset, whatever type holds it.
struct FieldRole {
    enum class Kind : unsigned char {
        None,
        // The text is a machine event sent to one machine (see To, EmptyToIsOwn, Event).
        SendsEvent,
        // The text is a machine event sent to every machine.
        BroadcastsEvent,
        // The text is an event the component's machine reacts to (a transition's event).
        HandlesEvent,
        // The text is the name the machine goes by in messages.
        MachineName,
        // The text is a localisation term; Detail, when set, says which list of terms it is in
        // (a chapter's title), for ShowsTerms.
        Term,
        // A template whose texts show, one clone each, the terms of kind Detail that the asset
        // in the sibling field To names; the clones go under the object of the sibling field
        // Under (where the layout gives them their size).
        ShowsTerms,
        // The text (or scene reference) names a scene of the build list; Detail "chapter": an
        // entry of the chapter menu, which the scene data must list too.
        Scene,
        // A list of scenes played one after another: the story's order.
        SceneOrder,
        // The text is the content path of an asset; AssetType, when set, is the type it must be.
        Asset,
        // Designer calls (a designer event or a list of calls): their operations' argument roles
        // are followed.
        Calls,
    };
    Kind What = Kind::None;
    // SendsEvent: the sibling field that refers to the machine the event goes to; empty: the
    // machine the field belongs to (the machine holding an action, the target of a call).
    std::string To;
    // SendsEvent with To: an empty reference sends to the field's own machine rather than nowhere.
    bool EmptyToIsOwn = false;
    // SendsEvent: a fixed event; the field itself then refers to the machine it is sent to.
    std::string Event;
    // Scene: the kind of scene reference ("chapter"); Term and ShowsTerms: the kind of term.
    std::string Detail;
    // ShowsTerms: the sibling field naming the parent of the clones. Term: the sibling field
    // referring to the text that shows the term at run time (empty: none).
    std::string Under;
    const TypeInfo& (*AssetType)() = nullptr;

    explicit operator bool() const { return What != Kind::None; }
    // What the role says, for listings: "sends a machine event to the machine in Bells".
    std::string Describe() const;

    static FieldRole SendsEvent() { return FieldRole{Kind::SendsEvent}; }
    static FieldRole SendsEventTo(std::string field, bool emptyToIsOwn = false) {
        FieldRole r{Kind::SendsEvent};
        r.To = std::move(field);
        r.EmptyToIsOwn = emptyToIsOwn;
        return r;
    }
    // On a machine reference: the component sends event to that machine.
    static FieldRole SendsFixedEvent(std::string event) {
        FieldRole r{Kind::SendsEvent};
        r.Event = std::move(event);
        return r;
    }
    static FieldRole BroadcastsEvent() { return FieldRole{Kind::BroadcastsEvent}; }
    static FieldRole HandlesEvent() { return FieldRole{Kind::HandlesEvent}; }
    static FieldRole MachineName() { return FieldRole{Kind::MachineName}; }
    static FieldRole NamesTerm(std::string detail = {}) {
        FieldRole r{Kind::Term};
        r.Detail = std::move(detail);
        return r;
    }
    // A term (or list of terms) that the text in the sibling field textField shows.
    static FieldRole NamesTermShownIn(std::string textField) {
        FieldRole r{Kind::Term};
        r.Under = std::move(textField);
        return r;
    }
    static FieldRole ShowsTerms(std::string assetField, std::string detail, std::string underField) {
        FieldRole r{Kind::ShowsTerms};
        r.To = std::move(assetField);
        r.Detail = std::move(detail);
        r.Under = std::move(underField);
        return r;
    }
    static FieldRole NamesScene(std::string detail = {}) {
        FieldRole r{Kind::Scene};
        r.Detail = std::move(detail);
        return r;
    }
    static FieldRole SceneOrder() { return FieldRole{Kind::SceneOrder}; }
    static FieldRole NamesAsset(const TypeInfo& (*type)() = nullptr) {
        FieldRole r{Kind::Asset};
        r.AssetType = type;
        return r;
    }
    static FieldRole Calls() { return FieldRole{Kind::Calls}; }
};

// The role a field of type F has without being told (designer events: Calls).
template <class F> struct ImpliedRole {
    static FieldRole Get() { return {}; }
};

} // namespace pw
