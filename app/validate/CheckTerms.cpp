// Terms: every term a field or a call names is in the terms, in every language.
#include "app/validate/Checks.h"

namespace pw::app {

namespace {

using Level = Problem::Level;

// Reports an unknown term once, or a known term once for each language that lacks it: missing in
// two of three languages gives two errors.
void CheckTerm(ContentCheck& check, const std::string& term, const std::string& file,
               const std::string& object, const std::string& field) {
    // An empty field names no term, and without terms there is nothing to compare with.
    if (term.empty() || !check.HasTerms()) {
        return;
    }
    if (!check.KnowsTerm(term)) {
        check.Add(Level::Error, file, object, field, "no term \"" + term + "\" in the terms");
        // Stops here so that an unknown term is not reported again for each language.
        return;
    }
    for (const std::string& language : check.Languages) {
        if (check.Translation(term, language) == nullptr) {
            check.Add(Level::Error, file, object, field,
                      "term \"" + term + "\" has no " + language + " text");
        }
    }
}

} // namespace

void CheckTerms(ContentCheck& check) {
    auto checkFile = [&](const ContentFile& f) {
        WalkRoles(f, [&](const RoleSite& site) {
            // The string test comes first because get<std::string>() throws on any other JSON
            // type.
            if (site.Role.What == FieldRole::Kind::Term && site.Data.is_string()) {
                CheckTerm(check, site.Data.get<std::string>(), f.Path, site.Object, site.Field);
            }
        });
    };
    for (const ContentFile& f : check.Scenes) {
        checkFile(f);
    }
    for (const ContentFile& f : check.Assets) {
        checkFile(f);
    }
}

} // namespace pw::app
