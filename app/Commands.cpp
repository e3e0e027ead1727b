/*
 * Turns the arguments after a command into an options struct, then runs the play, validate and
 * types commands on it. Parsing and running stay apart: the parsers touch no file and only fill
 * the struct and an error text, while the functions that run a command return an int that is 0 on
 * success. Each parser walks the arguments once from left to right and stops at the first bad one.
 * An option given twice keeps its later value, and one left out keeps the default from the
 * struct's declaration.
 */
#include "app/Commands.h"

#include "app/Paths.h"
#include "app/PlaySession.h"
#include "app/Validate.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/Reflection.h"
#include "platform/host/FrameLoop.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace pw::app {

namespace {

// Accepts the text only when strtod used at least one character and stopped at the terminating
// zero. "1.5" passes; "1.5s" fails because end stops at the "s", and "" fails because end never
// leaves the start. out is written even on failure, so look at the result before using it.
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

} // namespace

// The text is one raw string literal, printed exactly as typed, so quotes and line breaks in it
// need no escapes. A closing parenthesis directly followed by a double quote would end it early.
// Names, defaults and limits are typed here by hand: a change to a parser or to a struct's
// defaults has to be repeated here.
std::string UsageText() {
    return R"(usage: panelworks COMMAND [OPTIONS]

commands:
  play          play the game, in a window or headless
  validate      check the content and list every problem found
  explore       let a bot play every gameplay scene in every language; writes an HTML report
  types         write the reference of every component, action and asset type (Markdown)
  art           draw one art file of the content to a PNG picture
  script        write the scene data a comic script becomes (docs/screenplay.md)
  new           write a new chapter as a two-panel comic script, ready to play
  version       print the version and the commit it was built from (also --version)
  help          show this text (also --help, -h, or COMMAND --help)

Without --content, a command uses the installed content (PREFIX/share/panelworks beside
PREFIX/bin/panelworks), else ./content.

play options:
  --content DIR       the content folder
  --scene NAME        start in this scene of the build list (default: its first scene)
  --headless          draw off screen, with no window (chosen anyway without a display)
  --size WxH          screen size in pixels (default: 1280x720)
  --frame-time S      fixed seconds per frame, for repeatable runs (headless default: 1/60)
  --seconds N         stop after N seconds of play; 0 plays exactly one frame
                      (default: until the game quits; headless without a script: 5)
  --script FILE       play an input script (docs/content-format.md); stops at its "quit"
  --screenshots DIR   write the script's screenshots into DIR
  --log FILE          write the log to FILE (default: $XDG_STATE_HOME/panelworks/panelworks.log)
  --trace             log game events, machine events and scene loads
  --settings FILE     the settings store (default: ~/.config/panelworks/settings.json)
  --data-dir DIR      the game's data folder (default: ~/.local/share/panelworks)
  --audio-out FILE    also write the mixed sound to FILE (WAV)
  --seed N            seed of every random draw (default: 1)
  --dev               development behaviour: development-only objects, debug drawing, and a
                      line in the log each second with the frames played and their cost
  --watch             reload changed scenes, templates, terms and art while playing headless
  --no-draw           headless (or in the page): draw only the frames a screenshot needs
  --art-cache DIR     keep generated pictures in DIR between runs, generated sounds in DIR/sounds;
                      "none" turns the cache off (default: $XDG_CACHE_HOME/panelworks/art or
                      ~/.cache/panelworks/art, and .../panelworks/sounds beside it)
                      (always on in a window)

explore options:
  --content DIR       the content folder
  --out DIR           the report folder: index.html, report.json, screenshots (default: explore)
  --scene NAME        only this gameplay scene (may be given more than once)
  --language NAME     only this language of the terms
  --seed N            seed of every random draw (default: 1)
  --seconds N         seconds of play a scene gets before the bot gives up (default: 300)

validate options:
  --content DIR       the content folder
  --json              write the problems as JSON instead of lines

script options: panelworks script --to-json FILE [--content DIR]
  --to-json FILE      the script whose scene data is written to standard output
  --content DIR       the content folder whose pictures the script's names are checked against

new options: panelworks new chapter NAME [--content DIR]
  chapter NAME        writes scenes/NAME.comic in the content folder (never over a scene there)
  --content DIR       the content folder

art options: panelworks art FILE --out PNG [--size N] [--content DIR]
  FILE                an art file of the content, e.g. art/girl.json
  --out PNG           the picture to write
  --size N            scale the picture to fit N x N pixels, centred on a clear square
  --content DIR       the content folder

files:
  settings and progress   $XDG_CONFIG_HOME/panelworks/settings.json (~/.config/panelworks)
  the saved drawing       $XDG_DATA_HOME/panelworks (~/.local/share/panelworks)
  generated art           $XDG_CACHE_HOME/panelworks/art (~/.cache/panelworks/art)
  the log, crash reports  $XDG_STATE_HOME/panelworks (~/.local/state/panelworks): panelworks.log
                          and the two before it; crash-DATE.txt after a crash
)";
}

// On false, error holds the message and out keeps whatever was set before the bad argument, so a
// caller should drop it.
bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            out.Json = true;
        } else if (args[i] == "--content") {
            // Tested before the index moves, so args is never read past its end. With "--json
            // --content", i is 1 and the size is 2, and the option is refused for want of a value.
            if (i + 1 >= args.size()) {
                error = "--content needs a value";
                return false;
            }
            // Moving i here makes the loop's own step land on the next option and not on the
            // folder name just taken.
            out.Content = args[++i];
        } else {
            error = "unknown argument " + args[i];
            return false;
        }
    }
    return true;
}

// Checks the form of numbers and sizes only; paths and scene names are stored as given. As in
// ParseValidateOptions, out is filled while reading and may be half set when this returns false.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error) {
    // Fetches the value that follows the option at i and moves i onto it, which is why i comes by
    // reference. The returned pointer looks into args and holds as long as args does. When nothing
    // follows, it sets the error while i is still at the option, so the message names the right
    // one, and returns null.
    auto value = [&](std::size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element, so it still names the option after value() has moved
        // i. The messages and the second comparisons further down rely on that.
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") {
            out.Headless = true;
        } else if (a == "--trace") {
            out.Trace = true;
        } else if (a == "--no-draw") {
            out.NoDraw = true;
        } else if (a == "--dev") {
            out.Development = true;
        } else if (a == "--watch") {
            out.Watch = true;
        } else if (a == "--content" || a == "--scene" || a == "--script" || a == "--screenshots" ||
                   a == "--log" || a == "--settings" || a == "--data-dir" || a == "--audio-out" ||
                   a == "--art-cache") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            // The last arm has no test of its own: an option added to the condition above but not
            // to this chain would be written to AudioOut.
            std::string& target = a == "--content"       ? out.Content
                                  : a == "--scene"       ? out.Scene
                                  : a == "--script"      ? out.Script
                                  : a == "--screenshots" ? out.Screenshots
                                  : a == "--log"         ? out.LogFile
                                  : a == "--settings"    ? out.Settings
                                  : a == "--data-dir"    ? out.DataDir
                                  : a == "--art-cache"   ? out.ArtCache
                                                         : out.AudioOut;
            target = *v;
        } else if (a == "--size") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            // Read into locals first, so that out changes only when both numbers are there and in
            // range. "1280x720" converts two numbers; "1280" converts one and is refused, as is a
            // side of 0 or one above 16384.
            int w = 0;
            int h = 0;
            if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1280x720";
                return false;
            }
            out.Width = w;
            out.Height = h;
        } else if (a == "--frame-time" || a == "--seconds") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            // Both options take seconds and share this check. Zero is let through because it has a
            // meaning of its own for --seconds: play one frame.
            double d = 0.0;
            if (!ParseDouble(*v, d) || d < 0.0) {
                error = a + " takes a number of seconds";
                return false;
            }
            if (a == "--frame-time") {
                out.FrameTime = d;
            } else {
                // Assigning gives the optional a value, so "--seconds 0" stays distinct from the
                // option being left out, which sets no limit here.
                out.Seconds = d;
            }
        } else if (a == "--seed") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            // The same whole-text test as in ParseDouble, in base 10: "12" is taken, while "12a"
            // and an empty text are refused. An integer conversion is used because a double cannot
            // hold every 64-bit seed exactly.
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v->c_str(), &end, 10);
            if (end == v->c_str() || *end != '\0') {
                error = "--seed takes a whole number";
                return false;
            }
            out.Seed = seed;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

// A non-zero result of Start is returned as it is, and then neither the frame loop nor Finish
// runs.
int Play(const PlayOptions& options) {
    PlaySession session(options);
    if (int failed = session.Start(); failed != 0) {
        return failed;
    }
    int code = 0;
    // The exit code comes out through the second callback, which stores the result of Finish in
    // code; until it runs, code is 0. The callbacks hold session and code by reference, so they
    // may be called only while this function is still running.
    RunFrameLoop({[&] { return session.Frame(); }, [&] { code = session.Finish(); },
                  [&] { return session.PaceRate(); }});
    return code;
}

// Counts errors and warnings before printing, so the exit code is the same for the JSON and the
// line output. JSON output gets no summary line, which keeps standard output parseable.
int Validate(const ValidateOptions& options) {
    ValidationReport report = ValidateContent(options.Content);
    const int errors = report.Count(Problem::Level::Error);
    const int warnings = report.Count(Problem::Level::Warning);
    if (options.Json) {
        std::printf("%s\n", ReportJson(report).dump(1).c_str());
    } else {
        for (const Problem& p : report.Problems) {
            std::printf("%s\n", FormatProblem(p).c_str());
        }
        if (errors == 0 && warnings == 0) {
            std::printf("%s: no problems\n", options.Content.c_str());
        } else {
            std::printf("%s: %d error(s), %d warning(s)\n", options.Content.c_str(), errors, warnings);
        }
    }
    // Warnings are worth a look; only errors fail the check.
    return errors > 0 ? 1 : 0;
}

// Writes the Markdown reference to standard output. The full type list is walked once per section,
// so types are grouped by kind and keep the registry's order within a group.
int Types() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    // The order here is the order of the headings. A type whose kind has no row in this table
    // would be left out of the reference, so a new TypeKind needs a row too.
    const struct {
        TypeKind Kind;
        const char* Title;
    } sections[] = {{TypeKind::Component, "Components"},
                    {TypeKind::Action, "State-machine actions"},
                    {TypeKind::Asset, "Data assets"},
                    {TypeKind::Other, "Other types"}};
    std::cout << "# Registered types\n\nGenerated by `panelworks types` from the reflection.\n";
    for (const auto& section : sections) {
        std::cout << "\n## " << section.Title << "\n";
        for (const TypeInfo* type : types) {
            if (type->Kind != section.Kind) {
                continue;
            }
            std::cout << "\n### " << type->Name << "\n\n";
            if (type->Base != nullptr) {
                std::cout << "Base: " << type->Base->Name << "\n\n";
            }
            // A fresh object to read the default values from, so the table shows what the code
            // really sets. A type that cannot be created gives null, and its default column stays
            // empty.
            std::shared_ptr<Reflected> sample = type->Create ? type->Create() : nullptr;
            std::vector<const FieldInfo*> fields = type->AllFields();
            if (!fields.empty()) {
                std::cout << "| Field | Type | Default |\n|---|---|---|\n";
                WriteContext wc;
                for (const FieldInfo* f : fields) {
                    std::string def = sample ? f->Write(*sample, wc).dump() : "";
                    // A role of kind Calls is left out of the table; any other non-empty
                    // description follows the type name after a semicolon.
                    const std::string role =
                        f->Role.What == FieldRole::Kind::Calls ? std::string() : f->Role.Describe();
                    std::cout << "| `" << f->Name << "` | " << f->TypeName()
                              << (role.empty() ? "" : "; " + role) << " | `" << def << "` |\n";
                }
            }
            std::vector<const MethodInfo*> methods = type->AllMethods();
            if (!methods.empty()) {
                std::cout << "\nOperations:\n";
                for (const MethodInfo* m : methods) {
                    std::cout << "- `" << m->Name << "(";
                    for (std::size_t i = 0; i < m->ParamTypes.size(); ++i) {
                        // Each entry of ParamTypes is a function that gives the type's name, hence
                        // the call. The comma goes before every parameter but the first.
                        std::cout << (i ? ", " : "") << m->ParamTypes[i]();
                        // ParamRoles may be shorter than ParamTypes, so the index is checked
                        // before the role is read.
                        if (i < m->ParamRoles.size() && m->ParamRoles[i]) {
                            std::cout << " (" << m->ParamRoles[i].Describe() << ")";
                        }
                    }
                    std::cout << ")`\n";
                }
            }
        }
    }
    return 0;
}

} // namespace pw::app
