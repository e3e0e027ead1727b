/*
 * Validates a content folder by loading it into a World of its own: scenes and templates are read
 * into objects, and what that reading logs is collected as problems beside those the checks add.
 * The checks that look across files run last, over what was gathered, and Take yields the report.
 * The other functions turn a report into counts, a text line or JSON.
 */
#include "app/Validate.h"

#include "app/validate/Checks.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"

#include <algorithm>
#include <filesystem>

namespace pw::app {

int ValidationReport::Count(Problem::Level level) const {
    return static_cast<int>(std::count_if(Problems.begin(), Problems.end(),
                                          [level](const Problem& p) { return p.Severity == level; }));
}

ValidationReport ValidateContent(const std::string& contentDir) {
    WorldOptions wo;
    wo.ContentDir = contentDir;
    wo.FixedFrameTime = 1.0 / 60.0;
    wo.Development = true; // objects for development builds only are checked too
    World world(wo);
    ContentCheck v(world);
    // The log sink below holds this by reference, so it has to be set before each file is read;
    // otherwise a logged problem is put down to the file before it.
    std::string currentFile;
    // What the reading logs becomes problems of the report; it is not printed twice.
    Log::SetConsole(false);
    int sink = Log::AddSink(
        [&](LogLevel level, std::string_view text) { v.AddLogLine(level, std::string(text), currentFile); });
    // A missing project file does not end the run: loading goes on, so one report can hold the
    // problems of the other files too.
    if (!std::filesystem::exists(contentDir + "/project.json")) {
        v.Add(Problem::Level::Error, "project.json", "", "", "missing");
    }
    currentFile = "project.json";
    world.LoadProject();
    if (world.Scenes().BuildList().empty()) {
        v.Add(Problem::Level::Error, "project.json", "", "buildList", "the build list is empty");
    }
    // Catches names in the build list that have no scene file behind them; the problem is filed
    // under project.json, where the list is.
    for (const std::string& name : world.Scenes().BuildList()) {
        if (!std::filesystem::exists(world.Assets().FullPath(world.Scenes().ScenePath(name)))) {
            v.Add(Problem::Level::Error, "project.json", "", "buildList",
                  "scene " + name + " has no file " + world.Scenes().ScenePath(name));
        }
    }
    v.LoadFiles();
    v.LoadTerms();

    // Reading builds the objects, which reports bad types, fields and references.
    Scene* scratch = world.Scenes().Create("Validate");
    for (const ContentFile& f : v.Scenes) {
        currentFile = f.Path;
        if (!f.Data.is_object() || !f.Data.contains("objects")) {
            v.Add(Problem::Level::Error, f.Path, "", "", "not a scene file ({\"objects\": [...]})");
            continue;
        }
        ObjectReader reader(world, f.Path);
        std::vector<Object*> roots = reader.ReadObjects(f.Data["objects"], scratch, nullptr);
        reader.Finish(false);
        for (Object* root : roots) {
            for (Component* c : root->GetAllInChildren<Component>(true)) {
                c->OnValidate();
            }
        }
        // Measures the objects just read, so it has to come before they are destroyed below.
        // Destroying them leaves the shared scratch scene without this file's objects when the
        // next file is read.
        CheckTextFit(v, f, roots);
        for (Object* root : roots) {
            world.DestroyImmediate(root);
        }
    }
    for (const ContentFile& f : v.Assets) {
        currentFile = f.Path;
        std::shared_ptr<Asset> asset = world.Assets().Load(f.Path, nullptr);
        // The cast gives null both for an asset that did not load and for one that is not a
        // template, so neither is read into objects here.
        auto* templ = dynamic_cast<Template*>(asset.get());
        if (templ == nullptr) {
            continue;
        }
        ObjectReader reader(world, f.Path);
        Object* root = reader.ReadObject(templ->Data, scratch, nullptr);
        reader.Finish(false);
        if (root != nullptr) {
            CheckTextFit(v, f, {root});
            world.DestroyImmediate(root);
        }
    }
    currentFile.clear();
    // The sink refers to locals of this function and must be gone before they are. From here on,
    // log lines go to the console again and no longer into the report.
    Log::RemoveSink(sink);
    Log::SetConsole(true);

    CheckTerms(v);
    CheckEvents(v);
    CheckReferences(v);
    CheckFlow(v);
    CheckSteps(v);
    return v.Take();
}

std::string FormatProblem(const Problem& p) {
    std::string where = p.File;
    if (p.Line > 0) {
        where += ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column);
    }
    // With a line, scenes/a.comic at 12 and 5 gives "scenes/a.comic:12:5: error: ...". Without
    // one, file scenes/a.json, object Root and field text give "scenes/a.json:Root:text: error:
    // ...". The colon is added only after earlier text, so a lone field does not start with one.
    for (const std::string* part : {&p.Object, &p.Field}) {
        // A script's line says where; the scene's object paths are not what its writer wrote.
        if (!part->empty() && p.Line == 0) {
            where += (where.empty() ? "" : ":") + *part;
        }
    }
    return (where.empty() ? std::string() : where + ": ") +
           (p.Severity == Problem::Level::Error ? "error: " : "warning: ") + p.Message;
}

Value ReportJson(const ValidationReport& report) {
    Value problems = Value::array();
    for (const Problem& p : report.Problems) {
        Value problem{{"severity", p.Severity == Problem::Level::Error ? "error" : "warning"},
                      {"file", p.File},
                      {"object", p.Object},
                      {"field", p.Field},
                      {"message", p.Message}};
        // The keys are left out rather than written as 0, so a reader can tell an unknown place by
        // their absence.
        if (p.Line > 0) {
            problem["line"] = p.Line;
            problem["column"] = p.Column;
        }
        problems.push_back(std::move(problem));
    }
    return {{"errors", report.Count(Problem::Level::Error)},
            {"warnings", report.Count(Problem::Level::Warning)},
            {"problems", problems}};
}

} // namespace pw::app
