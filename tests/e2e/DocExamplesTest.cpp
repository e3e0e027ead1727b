// Every JSON example in docs/ reads as the game reads content: it is valid JSON, and scenes,
// objects, templates, data assets, components and actions among them load with no error against
// the demo's content (so the art, sounds and terms they name exist).
#include "support/TestWorld.h"

#include "platform/core/Asset.h"
#include "platform/core/JsonText.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Scene.h"
#include "platform/loc/LocalizedText.h"
#include "platform/loc/TermTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

struct Example {
    std::string File;
    int Line = 0;
    std::string Text;
};

std::vector<Example> JsonExamples() {
    std::vector<Example> out;
    // Only pages directly in docs are read, since this iterator does not go into subfolders.
    for (const auto& entry : fs::directory_iterator(fs::path(PW_SOURCE_DIR) / "docs")) {
        if (entry.path().extension() != ".md") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        Example* open = nullptr;
        while (std::getline(in, line)) {
            ++number;
            // The opening fence must be exactly this text: a fence that is indented or has words
            // after it starts no example.
            if (open == nullptr && line == "```json") {
                out.push_back(Example{entry.path().filename().string(), number + 1, ""});
                // The pointer into the vector stays valid while it is used, because nothing is
                // pushed until the closing fence has reset it. It is also declared anew for each
                // page, so a block left open ends with its page.
                open = &out.back();
            } else if (open != nullptr && line.starts_with("```")) {
                open = nullptr;
            } else if (open != nullptr) {
                open->Text += line + "\n";
            }
        }
    }
    return out;
}

// An example may hold several values one after another (a scene entry, then a template, ...).
std::vector<std::string> Values(const std::string& text) {
    std::vector<std::string> values;
    // Cuts the text at brackets, without checking it: a value runs from a bracket opened at depth
    // 0 to the one that brings the depth back to 0. So {"a": [1]} {"b": 2} gives two values, the
    // inner list only raising the depth to 2 and back to 1. Pairing of kinds and the rest of the
    // syntax are left to ParseJson.
    int depth = 0;
    bool inString = false;
    std::size_t start = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string. Brackets inside
                // strings never reach the depth count.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Only the outermost bracket sets the start; nested ones keep it.
            start = depth++ == 0 ? i : start;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            values.push_back(text.substr(start, i - start + 1));
        }
    }
    // A bare number or string outside brackets, or a value never closed, adds nothing here. An
    // example made only of those comes back empty, which the test reports.
    return values;
}

// Reads a value as the game would read it in content, objects through reader (all the objects of
// one example refer to each other); returns what kind it was taken for.
std::string Load(World& world, ObjectReader& reader, Scene* scene, const Value& data) {
    // The order of these checks decides the kind, since a value may hold several of the keys. A
    // template that also has a name, for instance, must be caught before the check for plain
    // objects.
    if (data.contains("buildList")) {
        ProjectSettings settings;
        std::optional<std::vector<std::string>> buildList;
        ReadContext rc;
        rc.File = "project.json";
        ReadProjectFile(data.dump(), settings, buildList, rc);
        return "project";
    }
    if (data.contains("objects")) {
        reader.ReadObjects(data["objects"], scene, nullptr);
        return "scene";
    }
    if (data.contains("object") && data.value("type", "") == "Template") {
        reader.ReadObject(data["object"], scene, nullptr);
        return "template";
    }
    if (data.contains("name") || data.contains("children") || data.contains("components")) {
        reader.ReadObject(data, scene, nullptr);
        return "object";
    }
    // The type is checked to be a string first, because get would throw on any other JSON value.
    const TypeInfo* type = data.contains("type") && data["type"].is_string()
                               ? TypeRegistry::Find(data["type"].get<std::string>())
                               : nullptr;
    if (type == nullptr) {
        return "data";
    }
    if (type->Kind == TypeKind::Component) {
        // A component is read as part of an object, so it is wrapped in one that exists just for
        // this.
        reader.ReadObject(Value{{"name", "Example"}, {"components", Value::array({data})}}, scene, nullptr);
        return "component";
    }
    if (type->Create) {
        std::shared_ptr<Reflected> made = type->Create();
        ReadContext rc;
        rc.File = "example.json";
        rc.TheWorld = &world;
        ReadFields(*made, data, rc);
        return type->Kind == TypeKind::Asset ? "asset" : "action";
    }
    return "data";
}

// An example may refer to objects of the scene around it ("#door"), which it leaves out.
bool RefersOutside(const std::string& line, const std::string& example) {
    // An error "no object #door" is excused when the example holds no "id": "door". If it does
    // define that id, the reference should have resolved and the error counts. The search expects
    // one space after the colon, as the docs write it.
    static const std::regex missing(R"(no object #([A-Za-z0-9_]+))");
    std::smatch m;
    return std::regex_search(line, m, missing) &&
           example.find("\"id\": \"" + m[1].str() + "\"") == std::string::npos;
}

// The term files are parsed once, at the first call, and kept for the later ones. A term counts as
// known if at least one file has it.
bool Known(const std::string& term) {
    static const std::vector<std::shared_ptr<TermTable>> tables = [] {
        std::vector<std::shared_ptr<TermTable>> out;
        for (const auto& entry : fs::directory_iterator(fs::path(PW_SOURCE_DIR) / "content/terms")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            auto table = std::make_shared<TermTable>();
            table->Parse(text.str(), entry.path().filename().string());
            out.push_back(table);
        }
        return out;
    }();
    return std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t->HasTerm(term); });
}

TEST(DocExamples, EveryJsonExampleInTheDocsLoadsWithNoError) {
    const std::vector<Example> examples = JsonExamples();
    // Without this floor a wrong docs path or a changed fence style would leave the loop little to
    // do and the test would pass.
    ASSERT_GT(examples.size(), 10u);
    int loaded = 0;
    for (const Example& e : examples) {
        // Each example gets its own world, so objects and log lines of one cannot hide or cause an
        // error in another.
        WorldOptions options = test::TestWorld::DefaultOptions();
        options.ContentDir = PW_SOURCE_DIR "/content";
        test::TestWorld t(options);
        t.TheWorld.LoadProject();
        // Drops what loading the project logged, so the lines checked below belong to the example.
        t.Log.Clear();
        Scene* scene = t.TheWorld.Scenes().Create("Example");
        ObjectReader reader(t.TheWorld, "example.json");
        const std::vector<std::string> values = Values(e.Text);
        EXPECT_FALSE(values.empty()) << e.File << ":" << e.Line;
        std::string kinds;
        for (const std::string& text : values) {
            std::string error;
            const Value data = ParseJson(text, error);
            if (data.is_discarded()) {
                ADD_FAILURE() << e.File << ":" << e.Line << ": " << error << "\n" << text;
                // A broken value is reported and skipped; the example's other values are still
                // loaded.
                continue;
            }
            const std::string kind = Load(t.TheWorld, reader, scene, data);
            loaded += kind != "data" ? 1 : 0;
            kinds += " " + kind;
        }
        // Finishing waits until all the example's values are read, so a reference may point to a
        // later one, and comes before the log is scanned, so its errors count too.
        reader.Finish(false);
        for (const auto& [level, line] : t.Log.Lines) {
            if (level == LogLevel::Error && !RefersOutside(line, e.Text)) {
                ADD_FAILURE() << e.File << ":" << e.Line << " (" << kinds << "): " << line;
            }
        }
        // The terms a text shows exist.
        for (Object* root : scene->RootObjects()) {
            for (LocalizedText* text : root->GetAllInChildren<LocalizedText>(true)) {
                EXPECT_TRUE(text->GetTerm().empty() || Known(text->GetTerm()))
                    << e.File << ":" << e.Line << ": no term " << text->GetTerm() << " in content/terms";
            }
        }
    }
    // Values taken for plain data pass with no more than valid JSON, so this makes sure that
    // enough of them were really loaded as something.
    EXPECT_GT(loaded, 10);
}

} // namespace
} // namespace pw::e2e
