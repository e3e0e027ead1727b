#include "SettingsRig.h"

#include "game/settings/TextSize.h"
#include "platform/ui/Fonts.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(TextSize, PutsTheStoredTextSizeInForceEveryFrame) {
    test::SettingsRig r;
    r.t.Make("Text size")->Add<TextSize>();
    Fonts& fonts = r.W().Get<Fonts>();
    fonts.SetTextScale(1.4f); // whatever was there before
    r.t.Step();
    EXPECT_FLOAT_EQ(fonts.TextScale(), 1.0f); // nothing stored: the default
    r.Store().SetFloat("TextSize", 1.25f);
    r.t.Step();
    EXPECT_FLOAT_EQ(fonts.TextScale(), 1.25f);
    r.Store().SetFloat("TextSize", 9.0f);
    r.t.Step();
    EXPECT_FLOAT_EQ(fonts.TextScale(), 1.5f); // kept within the setting's range
}

} // namespace
} // namespace pw::game
