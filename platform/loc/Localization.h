#pragma once

#include "platform/core/World.h"
#include "platform/loc/TermTable.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class LocalizedText;

// How a translation is prepared for display.
struct TranslateOptions {
    // Reorder right-to-left text for a left-to-right renderer. Default on.
    bool FixRightToLeft = true;
    // For right-to-left text: wrap at this many characters before reordering; 0 (default) for none.
    int MaxLineLength = 0;
    // For right-to-left text: keep digit runs in their written order. Default on.
    bool IgnoreRightToLeftNumbers = true;
    // Replace "{[NAME]}" with the value set by SetParameter. Default on.
    bool ApplyParameters = true;
};

// The world's translations: the term tables, the languages they carry and the current
// language. At creation it loads every CSV file under the content folder "terms"; more tables
// can be added. Reached with world.Get<Localization>().
class Localization : public Service {
public:
    static constexpr int ServicePriority = 1010;
    // The settings store's key of the language the player chose. A language stored there that
    // the tables carry is in force from the creation of the service, however the game was
    // started (the boot screen, or a scene started on its own); anything else leaves the first.
    static constexpr const char* StoredLanguageKey = "Language";

    explicit Localization(World& world);

    // Adds a table; its languages join the list in the order they first appear. Terms already
    // defined by an earlier table keep that table's translations.
    void AddTable(std::shared_ptr<TermTable> table);
    // Loads and adds every .csv file under a content folder; returns how many were added.
    int LoadTables(const std::string& folder);
    // Tables made by code rather than read from "terms" (the terms a comic script gives in
    // place): each source is asked at creation and at every ReloadTables, after the CSV files.
    using TableSource = std::function<std::vector<std::shared_ptr<TermTable>>(World& world)>;
    static void RegisterTableSource(TableSource source);
    // Reads the tables of "terms" again (after their files changed) and re-applies every live
    // localised text; the current language stays when the tables still carry it.
    void ReloadTables();

    const std::vector<std::string>& Languages() const { return _languages; }
    bool HasLanguage(std::string_view language) const;
    // The stored language or else the first of the tables, until one is set; empty with no tables.
    const std::string& CurrentLanguage() const { return _current; }
    // Unknown language: logs an error and keeps the current one. Changing it re-applies every
    // live localised text, immediately, in the order they were enabled.
    bool SetCurrentLanguage(const std::string& language);

    bool HasTerm(std::string_view term) const;
    // The term's text in the current language; a term with no translation reads as empty text
    // (with one warning per term and language).
    std::string Translate(std::string_view term, const TranslateOptions& options = {}) const;
    void SetParameter(const std::string& name, const std::string& value);

    // Live localised texts register while enabled.
    void Register(LocalizedText& text);
    void Unregister(LocalizedText& text);
    void ApplyAll();

private:
    void AddSourceTables();
    World& _world;
    std::vector<std::shared_ptr<TermTable>> _tables;
    std::vector<std::string> _languages;
    std::string _current;
    std::map<std::string, std::string> _parameters;
    std::vector<Ref<LocalizedText>> _texts;
    mutable std::set<std::string, std::less<>> _reportedMissing;
};

} // namespace pw
