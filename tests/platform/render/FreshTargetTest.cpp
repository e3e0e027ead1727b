#include "RenderFixture.h"

using namespace pw;

using FreshTargets = test::RenderFixture;

// A render texture that was never drawn into, copied as a source into a pooled one: the copy
// lands in the pooled target (not in the source) and carries the source's clear pixels, not
// whatever the pooled target held before.
TEST_F(FreshTargets, ANeverDrawnTargetCopiesAsClearIntoTheBoundOne) {
    auto stale = renderer->GetTemporary(16, 16);
    auto red = Texture::Create(16, 16);
    red->Fill(Color(1, 0, 0, 1));
    red->Apply();
    renderer->Copy(red, stale);
    renderer->ReleaseTemporary(stale);

    auto fresh = RenderTexture::Create(16, 16);
    auto temporary = renderer->GetTemporary(16, 16);
    ASSERT_EQ(stale, temporary);
    renderer->Copy(fresh, temporary);
    auto pixels = renderer->GetDisplay().ReadPixels(temporary);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(Near(pixels->GetPixel(8, 8), Color(0, 0, 0, 0)));
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
}
