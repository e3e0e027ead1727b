/*
 * Merges term tables from CSV files and registered sources into one ordered list, and looks up,
 * fills in and prepares translations from it. Table order matters: the first table that holds a
 * term answers for it, and the first language met is the default. Changing the language or
 * reloading the tables ends in ApplyAll, which makes the registered live texts fetch their
 * translation again through Translate.
 */
#include "platform/loc/Localization.h"

#include "platform/core/Log.h"
#include "platform/loc/LocalizedText.h"
#include "platform/loc/RightToLeft.h"

#include <algorithm>

namespace pw {

namespace {

// A static inside a function is created on first use, so sources may be registered during static
// initialisation of other files, whatever its order. The list is shared by all worlds.
std::vector<Localization::TableSource>& TableSources() {
    static std::vector<Localization::TableSource> sources;
    return sources;
}

} // namespace

// The tables must be in before the stored language is looked at, since HasLanguage checks it
// against them; by then AddTable has already made the first language current.
Localization::Localization(World& world) : _world(world) {
    LoadTables("terms");
    AddSourceTables();
    SettingsStore& store = world.Settings();
    if (store.HasKey(StoredLanguageKey)) {
        std::string stored = store.GetString(StoredLanguageKey);
        if (HasLanguage(stored)) {
            _current = stored;
        }
    }
}

// A source registered after a world's service was created is first asked at that service's next
// ReloadTables.
void Localization::RegisterTableSource(TableSource source) {
    TableSources().push_back(std::move(source));
}

void Localization::AddSourceTables() {
    for (const TableSource& source : TableSources()) {
        for (std::shared_ptr<TermTable>& table : source(_world)) {
            AddTable(std::move(table));
        }
    }
}

void Localization::AddTable(std::shared_ptr<TermTable> table) {
    if (!table) {
        return;
    }
    // Tables with "en, fr" and then "fr, de" give the list en, fr, de.
    for (const std::string& language : table->Languages()) {
        if (!HasLanguage(language)) {
            _languages.push_back(language);
        }
    }
    _tables.push_back(std::move(table));
    if (_current.empty() && !_languages.empty()) {
        _current = _languages.front();
    }
}

int Localization::LoadTables(const std::string& folder) {
    int added = 0;
    for (const std::string& path : _world.Assets().List(folder, ".csv")) {
        if (auto table = _world.Assets().Load<TermTable>(path)) {
            AddTable(table);
            ++added;
        }
    }
    return added;
}

void Localization::ReloadTables() {
    for (const std::string& path : _world.Assets().List("terms", ".csv")) {
        _world.Assets().Reload(path);
    }
    _tables.clear();
    _languages.clear();
    // Forgetting the reported terms lets one that is still missing after the reload be warned
    // about again.
    _reportedMissing.clear();
    LoadTables("terms");
    AddSourceTables();
    // _current kept its value through the rebuild, so AddTable did not replace it; it falls back
    // here if its language is gone.
    if (!HasLanguage(_current)) {
        _current = _languages.empty() ? std::string() : _languages.front();
    }
    ApplyAll();
}

bool Localization::HasLanguage(std::string_view language) const {
    return std::find(_languages.begin(), _languages.end(), language) != _languages.end();
}

bool Localization::SetCurrentLanguage(const std::string& language) {
    if (!HasLanguage(language)) {
        Log::Error("Localization: unknown language '" + language + "'");
        return false;
    }
    // Nothing is rewritten when the language is already current.
    if (language == _current) {
        return true;
    }
    _current = language;
    ApplyAll();
    return true;
}

bool Localization::HasTerm(std::string_view term) const {
    return std::any_of(_tables.begin(), _tables.end(), [&](const auto& t) { return t->HasTerm(term); });
}

std::string Localization::Translate(std::string_view term, const TranslateOptions& options) const {
    if (term.empty()) {
        return {};
    }
    const std::string* found = nullptr;
    bool known = false;
    for (const auto& table : _tables) {
        if (!table->HasTerm(term)) {
            continue;
        }
        known = true;
        // The search stops at the first table that knows the term, even if its cell for this
        // language is empty; later tables are not tried.
        found = table->Find(term, table->LanguageIndex(_current));
        break;
    }
    if (found == nullptr) {
        std::string key = std::string(term) + "\n" + _current;
        // insert reports true just for a new term and language pair, which limits the warning to
        // one each.
        if (_reportedMissing.insert(key).second) {
            Log::Warning(known ? "Localization: term '" + std::string(term) + "' has no " + _current +
                                     " translation"
                               : "Localization: unknown term '" + std::string(term) + "'");
        }
        return {};
    }
    std::string text = *found;
    if (options.ApplyParameters) {
        // Parameters are applied in name order. The search resumes behind the inserted value, so a
        // value that contains its own token cannot loop forever: with NAME = "Al", "Hi {[NAME]}!"
        // becomes "Hi Al!" and the search goes on at index 5.
        for (const auto& [name, value] : _parameters) {
            const std::string token = "{[" + name + "]}";
            for (std::size_t at = text.find(token); at != std::string::npos;
                 at = text.find(token, at + value.size())) {
                text.replace(at, token.size(), value);
            }
        }
    }
    // Reordering comes after the parameters, so that inserted values are wrapped and reordered
    // with the rest.
    if (options.FixRightToLeft) {
        text = FixRightToLeft(text, options.MaxLineLength, options.IgnoreRightToLeftNumbers);
    }
    return text;
}

void Localization::SetParameter(const std::string& name, const std::string& value) {
    if (name.empty()) {
        Log::Error("Localization: a parameter needs a name");
        return;
    }
    _parameters[name] = value;
}

void Localization::Register(LocalizedText& text) {
    for (const auto& r : _texts) {
        if (r.Get() == &text) {
            return;
        }
    }
    _texts.emplace_back(&text);
}

// Entries whose text no longer exists are swept out on the same pass.
void Localization::Unregister(LocalizedText& text) {
    std::erase_if(_texts,
                  [&](const Ref<LocalizedText>& r) { return r.Get() == nullptr || r.Get() == &text; });
}

void Localization::ApplyAll() {
    // A text may disable others while it is written; work on a copy.
    std::vector<Ref<LocalizedText>> texts = _texts;
    for (const auto& r : texts) {
        // Checked right before each write, because an earlier Apply in this loop may have disabled
        // or destroyed this text.
        if (LocalizedText* text = r.Get(); text != nullptr && text->IsActiveAndEnabled()) {
            text->Apply();
        }
    }
}

} // namespace pw
