#pragma once

#include "platform/core/Asset.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// One file of translations: the languages it carries and, per term id, one text per language.
// Read from a UTF-8 CSV file whose first row is "Key" followed by the language names, and whose
// other rows are a term id followed by its translations. Fields may be quoted ("a, b"), with ""
// standing for a quote inside a quoted field; quoted fields may span lines.
class TermTable : public Asset {
    PW_TYPE(TermTable)
public:
    // Parses CSV text; source names the file in messages. Returns false (and logs one error
    // naming the source and line) when the text cannot be read at all; rows with the wrong
    // number of fields are kept and reported as warnings.
    bool Parse(std::string_view text, const std::string& source);

    const std::vector<std::string>& Languages() const { return _languages; }
    // -1 when the table does not carry the language.
    int LanguageIndex(std::string_view language) const;
    bool HasTerm(std::string_view term) const;
    // The translation, or nullptr when the term or its cell is missing or empty.
    const std::string* Find(std::string_view term, int languageIndex) const;
    std::size_t TermCount() const { return _terms.size(); }

private:
    std::vector<std::string> _languages;
    std::map<std::string, std::vector<std::string>, std::less<>> _terms;
};

// Splits CSV text into rows of fields. False when a quoted field is not closed; errorLine is
// then the line where it began.
bool SplitCsv(std::string_view text, std::vector<std::vector<std::string>>& rows, std::vector<int>& rowLines,
              int& errorLine);

} // namespace pw
