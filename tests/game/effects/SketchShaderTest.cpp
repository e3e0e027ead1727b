/*
 * Checks the components that feed a sketch shader by drawing small frames and reading back pixels,
 * logs and bound values. The gradient and mask components put their values in a block held by the
 * renderer, so materials can be shared, while the curve component writes its ramp into a material
 * or the renderer's globals. The tests set fields on a freshly added component and then step the
 * world, because values are bound during a frame; calling Generate directly bakes a texture
 * without a frame. Several tests hold ramps by weak pointer to see when the last owner lets go.
 */
#include "platform/render/RenderFixture.h"

#include "game/effects/CurveTexture.h"
#include "game/effects/SketchShaderMask.h"
#include "game/effects/SketchShaderModifier.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace pw::game {
namespace {

// Draws through the sketch shader of the demo's content, in a small headless frame.
class SketchShader : public test::RenderFixture {
protected:
    // Each call builds a new material, so a test about sharing must call this once and hand the
    // same pointer to its renderers. An empty file is reported but does not stop the test.
    std::shared_ptr<Material> Sketch() {
        std::string text = test::ReadFile(test::ContentDir() + "/shaders/Sketch.glsl");
        EXPECT_FALSE(text.empty());
        return Material::Create(Shader::FromSource(text, "shaders/Sketch.glsl"));
    }
    // One colour in every pixel makes the sampled value independent of the texture coordinate.
    static std::shared_ptr<Texture> Plain(const Color& c) {
        auto t = Texture::Create(4, 1);
        t->Fill(c);
        t->Apply();
        return t;
    }
};

TEST_F(SketchShader, RampPixelsFollowTheGradientAndNeverReachItsEnd) {
    Object* o = w.Make("Sketched");
    auto* modifier = o->Add<SketchShaderModifier>();
    modifier->HatchRamp = Gradient::Between(Color::Black(), Color::White());
    std::shared_ptr<Texture> ramp = modifier->Generate(false);
    ASSERT_TRUE(ramp);
    EXPECT_EQ(32, ramp->Width());
    EXPECT_EQ(1, ramp->Height());
    EXPECT_TRUE(ramp->Linear);
    EXPECT_EQ(WrapMode::Clamp, ramp->Wrap);
    EXPECT_EQ(FilterMode::Bilinear, ramp->Filter);
    EXPECT_EQ(Color::Black(), ramp->GetPixel(0, 0));
    // Pixel i samples i / 32: the last one is 31/32 of the way, stored in 8 bits.
    float last = std::round(31.0f / 32.0f * 255.0f) / 255.0f;
    EXPECT_EQ(Color(last, last, last, 1.0f), ramp->GetPixel(31, 0));
    // Pixel 16 samples 16/32 = 0.5, and 0.5 * 255 = 127.5 rounds up to 128, so the stored value is
    // 128/255 and not exactly one half.
    float middle = std::round(0.5f * 255.0f) / 255.0f;
    EXPECT_EQ(Color(middle, middle, middle, 1.0f), ramp->GetPixel(16, 0));
    EXPECT_FALSE(ramp->DropAfterUpload());

    // The settings are read when Generate runs, so the same component gives a texture of another
    // size and sampling on its next call. The argument comes back as DropAfterUpload: false above,
    // true here.
    modifier->resolution = SketchShaderModifier::Resolution::k128;
    modifier->wrapMode = WrapMode::Repeat;
    modifier->filterMode = FilterMode::Point;
    std::shared_ptr<Texture> wide = modifier->Generate(true);
    EXPECT_EQ(128, wide->Width());
    EXPECT_EQ(WrapMode::Repeat, wide->Wrap);
    EXPECT_EQ(FilterMode::Point, wide->Filter);
    EXPECT_TRUE(wide->DropAfterUpload());
}

TEST_F(SketchShader, CurveRampBakesFourChannelsAndTheDefaultIsALine) {
    Object* o = w.Make("Curves");
    auto* curves = o->Add<CurveTexture>();
    std::shared_ptr<Texture> line = curves->Generate(false);
    ASSERT_EQ(256, line->Width());
    // Alpha follows its own curve like the other three channels, so the default line starts fully
    // transparent.
    EXPECT_EQ(Color(0, 0, 0, 0), line->GetPixel(0, 0));
    float half = std::round(128.0f / 256.0f * 255.0f) / 255.0f;
    EXPECT_EQ(Color(half, half, half, half), line->GetPixel(128, 0));

    curves->resolution = CurveTexture::Resolution::k16;
    curves->R = Curve::Constant(1.0f);
    // G falls from 1 to 0 while the other channels are constant, so a channel written to the wrong
    // place shows up in the mixed pixel.
    curves->G = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    curves->B = Curve::Constant(0.0f);
    curves->A = Curve::Constant(1.0f);
    std::shared_ptr<Texture> mixed = curves->Generate(false);
    ASSERT_EQ(16, mixed->Width());
    // Pixel 4 of 16 samples at 0.25, where G is 0.75; 0.75 * 255 = 191.25 is stored as 191.
    float g = std::round((1.0f - 4.0f / 16.0f) * 255.0f) / 255.0f;
    EXPECT_EQ(Color(1, g, 0, 1), mixed->GetPixel(4, 0));
}

TEST_F(SketchShader, ModifierBindsOnlyWhatIsSetAndDrawsTheRamp) {
    auto sketch = Sketch();
    // The material gets a value of its own here, and the modifier's matching field is left
    // untouched, to see later that the binding does not cover it.
    sketch->SetFloat("_DisplacementAmount", 0.7f);
    auto* r = AddSprite("Sketched", Color::White(), {0, 0, 0}, 4.0f);
    r->SetSharedMaterial(sketch);
    auto* modifier = r->GetObject().Add<SketchShaderModifier>();
    modifier->UseGradient = true;
    // Both ends are red, so the drawn colour does not depend on where the shader samples the ramp.
    modifier->HatchRamp = Gradient::Between(Color(1, 0, 0, 1), Color(1, 0, 0, 1));
    modifier->HatchScale = 2.0f;
    modifier->NoiseTimeMultiplier = 3;
    w.Step();
    ASSERT_TRUE(r->HasPropertyBlock());
    const MaterialProperties& block = *r->PropertyBlock();
    EXPECT_EQ(modifier->Ramp(), block.GetTexture("_HatchRamp"));
    EXPECT_FLOAT_EQ(2.0f, block.GetFloat("_HatchTexScale"));
    EXPECT_EQ(3, block.GetInt("_NoiseTimeMultiplier"));
    // Looks at the stored alternative and not just the number: a float 3 in the block would fail
    // here.
    EXPECT_TRUE(std::holds_alternative<int>(block.All().at("_NoiseTimeMultiplier")));
    // Zero values and unset textures leave the material's own values in place.
    EXPECT_FALSE(block.Has("_DisplacementAmount"));
    EXPECT_FALSE(block.Has("_NoiseTexScale"));
    EXPECT_FALSE(block.Has("_HatchTimeMultiplier"));
    EXPECT_FALSE(block.Has("_NoiseTex"));
    EXPECT_FLOAT_EQ(0.7f, sketch->GetFloat("_DisplacementAmount"));
    w.Step();
    // A white picture times a red ramp.
    EXPECT_TRUE(Near(Pixel(50, 50), Color(1, 0, 0, 1)));
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
    EXPECT_EQ(0, w.Log.Count(LogLevel::Warning));
}

// The ramp must live in the red renderer's block alone. Had it gone into the shared material, the
// plain sprite would turn red too; had the renderer taken a material of its own, the two would no
// longer share one.
TEST_F(SketchShader, PerRendererValuesStayWithTheirRendererAndTheMaterialIsShared) {
    auto sketch = Sketch();
    auto* red = AddSprite("Red", Color::White(), {-2.5f, 0, 0}, 4.0f);
    auto* plain = AddSprite("Plain", Color::White(), {2.5f, 0, 0}, 4.0f);
    red->SetSharedMaterial(sketch);
    plain->SetSharedMaterial(sketch);
    auto* modifier = red->GetObject().Add<SketchShaderModifier>();
    modifier->UseGradient = true;
    modifier->HatchRamp = Gradient::Between(Color(1, 0, 0, 1), Color(1, 0, 0, 1));
    w.Step(2);
    // Sprites at x -2.5 and 2.5 are read at columns 25 and 75, and those at x 0 in other tests at
    // column 50, which fits ten pixels to a unit.
    EXPECT_TRUE(Near(Pixel(25, 50), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(Pixel(75, 50), Color::White()));
    EXPECT_FALSE(plain->HasPropertyBlock());
    EXPECT_FALSE(sketch->HasProperty("_HatchRamp"));
    EXPECT_FALSE(red->HasOwnMaterial());
    EXPECT_EQ(sketch, red->DrawMaterial());
}

TEST_F(SketchShader, RendererOverridesMadeBeforeAreKept) {
    auto* r = AddSprite("Sketched", Color::White(), {0, 0, 0});
    r->SetSharedMaterial(Sketch());
    MaterialProperties earlier;
    earlier.SetFloat("_Other", 5.0f);
    // The block is set before the modifier exists, so the modifier has to add its values to the
    // block it finds; starting from an empty one would lose _Other.
    r->SetPropertyBlock(earlier);
    auto* modifier = r->GetObject().Add<SketchShaderModifier>();
    modifier->NoiseScale = 0.5f;
    w.Step();
    EXPECT_FLOAT_EQ(5.0f, r->PropertyBlock()->GetFloat("_Other"));
    EXPECT_FLOAT_EQ(0.5f, r->PropertyBlock()->GetFloat("_NoiseTexScale"));
}

TEST_F(SketchShader, RefreshKeepsExactlyOneRampAlive) {
    auto* r = AddSprite("Sketched", Color::White(), {0, 0, 0});
    r->SetSharedMaterial(Sketch());
    auto* modifier = r->GetObject().Add<SketchShaderModifier>();
    modifier->UseGradient = true;
    modifier->HatchRamp = Gradient::Between(Color::Black(), Color::White());
    w.Step();
    // A weak pointer, since a shared one held by the test would itself keep the ramp alive and the
    // expiry check could not pass.
    std::weak_ptr<Texture> first = modifier->Ramp();
    modifier->Refresh();
    w.Step();
    modifier->Refresh();
    w.Step();
    // Expiry needs both holders to let go, the modifier and the renderer's block. A block still
    // pointing at the old ramp would keep it alive.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(modifier->Ramp(), r->PropertyBlock()->GetTexture("_HatchRamp"));
    std::weak_ptr<Texture> last = modifier->Ramp();
    // The renderer and modifier go with their object, so neither pointer may be used after this;
    // only the weak pointer is.
    w.TheWorld.DestroyImmediate(&r->GetObject());
    w.Step();
    EXPECT_TRUE(last.expired());
}

TEST_F(SketchShader, BadInputIsNamedAndTheObjectDrawsWithTheDefaults) {
    auto* r = AddSprite("Sketched", Color::White(), {0, 0, 0}, 4.0f);
    r->SetSharedMaterial(Material::Create(Shader::Default()));
    auto* modifier = r->GetObject().Add<SketchShaderModifier>();
    modifier->UseGradient = true; // and no colour keys
    modifier->HatchScale = 2.0f;  // not a property of the default shader
    // Without a renderer there is nothing to bind to, which is logged as an error, while the
    // unusable fields on the other object give warnings and let it go on drawing.
    Object* bare = w.Make("Bare");
    bare->Add<SketchShaderModifier>();
    w.Step(2);
    EXPECT_TRUE(w.Log.Has(
        LogLevel::Warning,
        "SketchShaderModifier on Sketched: HatchRamp has no colour keys; the material's own ramp is used"));
    EXPECT_TRUE(w.Log.Has(LogLevel::Warning, "SketchShaderModifier on Sketched: HatchScale: the renderer's "
                                             "shader has no property _HatchTexScale"));
    EXPECT_TRUE(
        w.Log.Has(LogLevel::Error, "SketchShaderModifier on Bare: the object has no renderer to feed"));
    EXPECT_FALSE(r->PropertyBlock()->Has("_HatchRamp"));
    EXPECT_TRUE(Near(Pixel(50, 50), Color::White()));
}

TEST_F(SketchShader, MaskGivesTheSpritesPlaceInItsAtlas) {
    auto atlas = Texture::Create(1024, 512);
    atlas->Fill(Color::White());
    atlas->Apply();
    Object* o = w.Make("Half");
    auto* r = o->Add<SpriteRenderer>();
    // The rectangle is x, y, width, height in pixels, the right half of the atlas. The bound
    // vector holds its two corners as fractions: 512/1024 = 0.5 and 0 for the lower, (512 +
    // 512)/1024 = 1 and 512/512 = 1 for the upper.
    r->SetSprite(Sprite::Create(atlas, Vec4(512, 0, 512, 512)));
    r->SetSharedMaterial(Sketch());
    auto* mask = o->Add<SketchShaderMask>();
    mask->MaskTexture = Plain(Color::Black());
    w.Step();
    EXPECT_FALSE(r->HasPropertyBlock()); // the rectangle follows 0.1 s later
    w.StepSeconds(0.15);
    ASSERT_TRUE(r->HasPropertyBlock());
    EXPECT_EQ(Vec4(0.5f, 0.0f, 1.0f, 1.0f), r->PropertyBlock()->GetVector("_AtlasPosition"));
    EXPECT_EQ(mask->MaskTexture.Shared(), r->PropertyBlock()->GetTexture("_MaskTex"));
}

TEST_F(SketchShader, MaskedOffPartsDrawUnsketched) {
    auto* r = AddSprite("Masked", Color::White(), {0, 0, 0}, 4.0f);
    r->SetSharedMaterial(Sketch());
    auto* modifier = r->GetObject().Add<SketchShaderModifier>();
    modifier->UseGradient = true;
    modifier->HatchRamp = Gradient::Between(Color(0, 0, 1, 1), Color(0, 0, 1, 1));
    auto* mask = r->GetObject().Add<SketchShaderMask>();
    auto halves = Texture::Create(2, 1);
    // The two pixels differ in red and share an alpha of 1, so it is the red channel that decides
    // where the sketch shows.
    halves->SetPixel(0, 0, Color(1, 0, 0, 1)); // left: sketched
    halves->SetPixel(1, 0, Color(0, 0, 0, 1)); // right: left alone
    // Point filtering keeps a hard edge in the middle of the sprite; blending would mix the halves
    // around it, and columns 40 and 60 lie on either side of the centre.
    halves->Filter = FilterMode::Point;
    halves->Apply();
    mask->MaskTexture = halves;
    // Long enough to pass the 0.1 s after which the mask is bound.
    w.StepSeconds(0.2);
    EXPECT_TRUE(Near(Pixel(40, 50), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(Pixel(60, 50), Color::White()));
}

// Three routes for a ramp: a named property goes into the renderer's own material, the same with
// useSharedMaterial goes into the shared one, and a global name goes into the renderer's globals.
TEST_F(SketchShader, CurveRampGoesToTheNamedPropertyOrTheGlobalOne) {
    auto sketch = Sketch();
    auto* r = AddSprite("Curved", Color::White(), {0, 0, 0});
    r->SetSharedMaterial(sketch);
    auto* own = r->GetObject().Add<CurveTexture>();
    own->propertyName = "_HatchRamp";
    Object* g = w.Make("Global");
    auto* global = g->Add<CurveTexture>();
    global->globalName = "_SharedRamp";
    auto* shared = AddSprite("Shared", Color::White(), {2, 0, 0});
    shared->SetSharedMaterial(sketch);
    auto* intoShared = shared->GetObject().Add<CurveTexture>();
    intoShared->propertyName = "_MaskTex";
    intoShared->useSharedMaterial = true;
    w.Step();
    ASSERT_TRUE(r->HasOwnMaterial());
    EXPECT_EQ(own->Ramp(), r->OwnMaterial()->GetTexture("_HatchRamp"));
    EXPECT_EQ(intoShared->Ramp(), sketch->GetTexture("_MaskTex"));
    // The first sprite's ramp stayed in its own material, although it started from the same shared
    // one.
    EXPECT_FALSE(sketch->HasProperty("_HatchRamp"));
    EXPECT_EQ(global->Ramp(), renderer->Globals().GetTexture("_SharedRamp"));
    std::weak_ptr<Texture> first = global->Ramp();
    // Unlike the gradient ramp's test, no frame runs between the refreshes: each replaces the
    // global binding at once, so the first ramp is already released.
    global->Refresh();
    global->Refresh();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(global->Ramp(), renderer->Globals().GetTexture("_SharedRamp"));
    w.TheWorld.DestroyImmediate(g);
    // Destroying the component's object withdraws the global without waiting for a frame.
    EXPECT_FALSE(renderer->Globals().Has("_SharedRamp"));
}

TEST_F(SketchShader, CurveRampWithAnUnknownPropertyOrOneKeyIsReported) {
    auto* r = AddSprite("Curved", Color::White(), {0, 0, 0});
    r->SetSharedMaterial(Sketch());
    auto* curves = r->GetObject().Add<CurveTexture>();
    curves->propertyName = "_Nothing";
    curves->useSharedMaterial = true;
    // A constant curve has a single key, which is what the second warning is about; the channel
    // keeps that key's value.
    curves->G = Curve::Constant(0.25f);
    w.Step();
    EXPECT_TRUE(w.Log.Has(LogLevel::Warning, "CurveTexture on Curved: propertyName: the material has no "
                                             "property _Nothing; the ramp is not bound"));
    EXPECT_TRUE(w.Log.Has(
        LogLevel::Warning,
        "CurveTexture on Curved: G: a curve needs two keys to vary; the channel stays at 0.250000"));
    // The ramp is still baked when it cannot be bound, and the shared material does not gain the
    // unknown property.
    EXPECT_TRUE(curves->Ramp());
    EXPECT_FALSE(r->SharedMaterial()->HasProperty("_Nothing"));
}

// Six renderers each have a modifier and a block of their own, yet blocks with equal contents must
// be drawn together. Sprite, material and noise texture are the same objects throughout, so
// HatchScale is the one bound value that differs: 1 for the first three, 2 for the rest, hence two
// calls.
TEST_F(SketchShader, EqualPerRendererValuesStillDrawInOneCall) {
    auto sketch = Sketch();
    auto texture = Texture::Create(4, 4);
    texture->Fill(Color::White());
    texture->Apply();
    auto sprite = Sprite::Create(texture);
    std::shared_ptr<Texture> noise = Plain(Color(0.5f, 0.5f, 0.5f, 1));
    for (int i = 0; i < 6; ++i) {
        Object* o = w.Make("S" + std::to_string(i));
        o->SetPosition({static_cast<float>(i) - 3.0f, 0, 0});
        auto* r = o->Add<SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSharedMaterial(sketch);
        auto* modifier = o->Add<SketchShaderModifier>();
        modifier->NoiseTexture = noise;
        modifier->HatchScale = i < 3 ? 1.0f : 2.0f; // two groups of equal values
    }
    w.Step(2);
    EXPECT_EQ(2, renderer->DrawCalls());
}

} // namespace
} // namespace pw::game
