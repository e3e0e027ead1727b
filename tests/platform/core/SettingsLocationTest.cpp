// Where the settings live without --settings: the user's config folder.
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pw {
namespace {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(SettingsLocation, TheConfigFolderOfXdgElseOfHome) {
    struct Case {
        std::optional<std::string> Config, Home;
        std::string Expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/panelworks/settings.json"},
        {"", "/home/p", "/home/p/.config/panelworks/settings.json"}, // empty counts as unset
        {std::nullopt, "/home/p", "/home/p/.config/panelworks/settings.json"},
        {std::nullopt, std::nullopt, "./.config/panelworks/settings.json"},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.Config);
        ScopedEnv home("HOME", c.Home);
        EXPECT_EQ(SettingsStore::DefaultPath(), c.Expected) << c.Config.value_or("(unset)");
    }
}

} // namespace
} // namespace pw
