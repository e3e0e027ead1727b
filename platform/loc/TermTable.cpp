/*
 * Reads CSV text into a table of terms, each with one translation per language. SplitCsv cuts the
 * text into rows of fields, and Parse takes the languages from the first row and a term from each
 * later one. Lookups go in two steps: LanguageIndex turns a language name into a column, and Find
 * reads that column for a term. The loader registered at the end lets the asset database build
 * tables from .csv paths.
 */
#include "platform/loc/TermTable.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {

PW_ASSET(TermTable, Asset)

bool SplitCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::vector<int>& rowLines,
              int& errorLine) {
    rows.clear();
    rowLines.clear();
    // The UTF-8 byte order mark is dropped so that it does not become part of the first field.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // Tells an empty field from no field at all: "a," has two fields and a lone pair of quotes has
    // one, while a blank line gives no row.
    bool fieldStarted = false;
    int line = 1;
    int rowLine = 1;
    // An unclosed quote swallows the rest of the text, so the line where it opened is remembered
    // for the error.
    int quoteLine = 1;
    auto endRow = [&] {
        if (fieldStarted || !row.empty() || !field.empty()) {
            row.push_back(std::move(field));
            rows.push_back(std::move(row));
            rowLines.push_back(rowLine);
        }
        row.clear();
        field.clear();
        fieldStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one: "say ""hi""" reads as say "hi".
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A quoted field may span lines, so lines are counted here too; rowLine stays at
                // the line where the row began.
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
            break;
        case ',':
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = true;
            break;
        // Dropping the carriage return makes CRLF files read like LF files; inside quotes it is
        // kept.
        case '\r':
            break;
        case '\n':
            endRow();
            ++line;
            rowLine = line;
            break;
        default:
            field += c;
            fieldStarted = true;
            break;
        }
    }
    if (quoted) {
        errorLine = quoteLine;
        return false;
    }
    // Stores a last row that has no newline after it; if the text ended with one, this adds
    // nothing.
    endRow();
    return true;
}

bool TermTable::Parse(std::string_view text, const std::string& source) {
    // Cleared before parsing, so a failed parse leaves the table empty instead of holding old
    // terms.
    _languages.clear();
    _terms.clear();
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    int errorLine = 0;
    if (!SplitCsv(text, rows, lines, errorLine)) {
        Log::Error(source + ":" + std::to_string(errorLine) + ": quoted field is not closed");
        return false;
    }
    if (rows.empty() || rows[0].size() < 2) {
        Log::Error(source + ":1: the first row must be \"Key\" followed by the language names");
        return false;
    }
    // The first cell is only a label and its wording is not checked.
    _languages.assign(rows[0].begin() + 1, rows[0].end());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string>& row = rows[r];
        const std::string where = source + ":" + std::to_string(lines[r]) + ": ";
        // Every row from SplitCsv has at least one field, so row[0] exists.
        if (row[0].empty()) {
            if (row.size() > 1) {
                Log::Warning(where + "row without a term id is skipped");
            }
            continue;
        }
        if (row.size() != _languages.size() + 1) {
            Log::Warning(where + "term '" + row[0] + "' has " + std::to_string(row.size() - 1) +
                         " translation(s) for " + std::to_string(_languages.size()) + " language(s)");
        }
        std::string term = row[0];
        row.erase(row.begin());
        // Gives each term exactly one entry per language. With three languages, "hi,Hello" is
        // warned about and stored as "Hello" and two empty texts; surplus fields are cut off.
        row.resize(_languages.size());
        if (_terms.contains(term)) {
            Log::Warning(where + "term '" + term + "' is defined again; the first definition is kept");
            continue;
        }
        _terms.emplace(std::move(term), std::move(row));
    }
    return true;
}

// The match is exact, including case. The -1 for an unknown language can go straight to Find,
// which answers it with null.
int TermTable::LanguageIndex(std::string_view language) const {
    for (std::size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i] == language) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TermTable::HasTerm(std::string_view term) const {
    return _terms.find(term) != _terms.end();
}

const std::string* TermTable::Find(std::string_view term, int languageIndex) const {
    auto it = _terms.find(term);
    if (it == _terms.end() || languageIndex < 0 || languageIndex >= static_cast<int>(it->second.size())) {
        return nullptr;
    }
    const std::string& text = it->second[static_cast<std::size_t>(languageIndex)];
    // An empty cell counts as untranslated, so Translate warns about it. The pointer refers into
    // the table and does not outlive the next Parse.
    return text.empty() ? nullptr : &text;
}

namespace {

// Term tables are plain CSV files under the content folder.
const bool csvLoaderRegistered = [] {
    AssetDb::RegisterLoader(".csv", [](AssetDb& db, const std::string& path) -> std::shared_ptr<Asset> {
        std::string text;
        if (!ReadTextFile(db.FullPath(path), text)) {
            return nullptr;
        }
        auto table = std::make_shared<TermTable>();
        if (!table->Parse(text, path)) {
            // A null result makes LoadTables skip the file and leave it out of its count.
            return nullptr;
        }
        return table;
    });
    return true;
}();

} // namespace

} // namespace pw
