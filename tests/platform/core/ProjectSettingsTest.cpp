/*
 * Reads project files from text in memory and checks the settings, the build list and the errors
 * that come out. The tests go through one helper that starts from default settings and an empty
 * error list, so nothing carries over from one read to the next. They cover a filled file, an
 * empty object and bad data.
 */
#include "platform/core/ProjectSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pw {
namespace {

struct Read {
    bool Ok;
    ProjectSettings Settings;
    // Without a value when the file has no build list, which is not the same as a list with no
    // entries.
    std::optional<std::vector<std::string>> BuildList;
    std::vector<std::string> Errors;
};

Read ReadText(const std::string& text) {
    Read out;
    ReadContext rc;
    rc.File = "project.json";
    rc.Errors = &out.Errors;
    out.Ok = ReadProjectFile(text, out.Settings, out.BuildList, rc);
    return out;
}

TEST(ProjectSettings, AFileSetsLayersTagsCollisionsAndTheBuildList) {
    // A layer's number is its place in the list, unnamed slots included: Normal is 0, Ground 2 and
    // Draggable 3.
    Read r = ReadText(R"({"layers": ["Normal", "", "Ground", "Draggable"], "tags": ["Cup"],
        "ignoreCollisions": [["Ground", "Draggable"]], "buildList": ["Boot", "Menu"]})");
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Errors.empty());
    EXPECT_EQ(r.Settings.LayerOf("Ground"), 2);
    EXPECT_EQ(r.Settings.LayerOf(""), -1); // an unnamed slot is no layer
    EXPECT_EQ(r.Settings.LayerName(3), "Draggable");
    EXPECT_EQ(r.Settings.Tags, std::vector<std::string>{"Cup"});
    // One pair sets a bit on both sides: Ground (2) gets bit 3, value 8, and Draggable (3) gets
    // bit 2, value 4.
    EXPECT_EQ(r.Settings.IgnoreCollision[2], 1u << 3);
    EXPECT_EQ(r.Settings.IgnoreCollision[3], 1u << 2);
    ASSERT_TRUE(r.BuildList.has_value());
    EXPECT_EQ(*r.BuildList, (std::vector<std::string>{"Boot", "Menu"}));
    EXPECT_EQ(r.Settings.Data["tags"][0], "Cup");
}

TEST(ProjectSettings, WhatTheFileLeavesOutKeepsItsDefaults) {
    Read r = ReadText("{}");
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(r.BuildList.has_value());
    EXPECT_EQ(r.Settings.LayerOf("Normal"), 0);
    EXPECT_EQ(r.Settings.LayerOf("PointerSkip"), 2);
}

TEST(ProjectSettings, BadDataIsReportedWithItsField) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    const Case cases[] = {
        {"[1, 2", "not valid JSON: line 1, column 6: array - unexpected end of input; expected ']'"},
        {R"({"ignoreCollisions": [["Normal", "Nowhere"]]})",
         "ignoreCollisions: expected pairs of known layer names"},
    };
    for (const Case& c : cases) {
        Read r = ReadText(c.Text);
        EXPECT_FALSE(r.Ok) << c.Text;
        ASSERT_EQ(r.Errors.size(), 1u) << c.Text;
        EXPECT_EQ(r.Errors[0], c.Error);
    }
    // Layer numbers are bits of a 32-bit mask.
    std::string many = R"({"layers": [)";
    // L0 to L32 make 33 names, one more than the mask has bits.
    for (int i = 0; i < 33; ++i) {
        many += (i > 0 ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    }
    Read r = ReadText(many + "]}");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Errors, std::vector<std::string>{"layers: at most 32 layers"});
    // The layer list holds 32 entries even after the refusal, which keeps its indices within 0 to
    // 31.
    EXPECT_EQ(r.Settings.Layers.size(), 32u);
}

} // namespace
} // namespace pw
