// Text fit: every text a scene shows, with what it shows in every language, laid out as the game
// lays it out at every text size the player can choose, stays inside its rectangle.
#include "app/validate/Checks.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/settings/PlayerPreferences.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"
#include "platform/loc/LocalizedText.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UILayout.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

namespace pw::app {

namespace {

using Level = Problem::Level;

std::string Percent(float scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "%";
}

struct Overflow {
    int Characters = 0;
    int Lines = 0;
    int FittingLines = 0;
};

// The characters of a text's layout, as the game lays it out at the fonts' current text size,
// that fall below its rectangle or beside it.
Overflow Measure(TextBase& text) {
    const RectArea rect = text.GetRect();
    const TextLayout& layout = text.Layout();
    const float slack = 0.5f;
    Overflow out;
    out.Lines = static_cast<int>(layout.LineWidths.size());
    out.FittingLines = out.Lines;
    if (layout.Size.y > rect.Height + slack && out.Lines > 0) {
        const float lineHeight = layout.Size.y / static_cast<float>(out.Lines);
        out.FittingLines = static_cast<int>(std::floor((rect.Height + slack) / lineHeight));
    }
    for (const LaidOutChar& c : layout.Chars) {
        const bool below = c.Line >= out.FittingLines;
        const bool beside = layout.LineWidths[static_cast<std::size_t>(c.Line)] > rect.Width + slack &&
                            (c.Pen.x + c.Advance > rect.X + rect.Width + slack || c.Pen.x < rect.X - slack);
        if ((below || beside) && c.Style.Code != U' ' && c.Style.Code != U'\n') {
            ++out.Characters;
        }
    }
    return out;
}

// The characters of a bubble's text that are not drawn on the fill of the bubble's art: over its
// outline or beyond it, as where a round bubble's edge cuts the corners of its text's rectangle.
int OffTheArt(TextBase& text, const Object& bubble) {
    Object* body = nullptr;
    Image* image = nullptr;
    Mat4 toBody(1.0f); // the text's local space into the body's, by local matrices (a bubble
                       // waiting for its entrance has a zero scale)
    Mat4 path = text.GetObject().LocalMatrix();
    for (Object* o = text.GetObject().Parent(); o != nullptr; o = o->Parent()) {
        Image* candidate = o->Get<Image>();
        if (candidate != nullptr && candidate->Sprite && candidate->Sprite->GetTexture() &&
            o->Get<UIRect>()) {
            body = o;
            image = candidate;
            toBody = path;
            break;
        }
        if (o == &bubble) {
            break;
        }
        path = o->LocalMatrix() * path;
    }
    if (body == nullptr) {
        return 0;
    }
    const RectArea area = body->Get<UIRect>()->GetRect();
    const Texture& picture = *image->Sprite->GetTexture();
    const Vec4 pixels = image->Sprite->PixelRect();
    if (area.Width <= 0.0f || area.Height <= 0.0f) {
        return 0;
    }
    auto pixelAt = [&](Vec2 p) {
        const Vec4 q = toBody * Vec4(p.x, p.y, 0.0f, 1.0f);
        const float fx = (q.x - area.X) / area.Width;
        const float fy = (q.y - area.Y) / area.Height;
        return picture.GetPixel(static_cast<int>(std::floor(pixels.x + fx * pixels.z)),
                                static_cast<int>(std::floor(pixels.y + (1.0f - fy) * pixels.w)));
    };
    const RectArea own = text.GetRect();
    const Color fill = pixelAt({own.X + own.Width * 0.5f, own.Y + own.Height * 0.5f});
    const float fillLight = fill.r + fill.g + fill.b;
    auto onFill = [&](Vec2 p) {
        const Color c = pixelAt(p);
        return c.a > 0.5f && std::fabs((c.r + c.g + c.b) - fillLight) < 0.75f;
    };
    if (fill.a <= 0.5f) {
        return 0; // the text is not drawn on the art at all: nothing to measure against
    }
    int off = 0;
    for (const LaidOutChar& c : text.Layout().Chars) {
        if (c.Style.Code == U' ' || c.Style.Code == U'\n') {
            continue;
        }
        // The letter's body: most of its advance, from the baseline to about the height of a capital.
        const float x0 = c.Pen.x + 0.15f * c.Advance;
        const float x1 = c.Pen.x + 0.85f * c.Advance;
        const float y0 = c.Pen.y;
        const float y1 = c.Pen.y + 0.7f * c.Style.Size;
        if (!onFill({x0, y0}) || !onFill({x1, y0}) || !onFill({x0, y1}) || !onFill({x1, y1})) {
            ++off;
        }
    }
    return off;
}

Object& TopOf(Object& object) {
    Object* top = &object;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return *top;
}

// Where a finding goes and what it calls the text ("the French text", "the French text of term
// Chapter9_Title").
struct Place {
    std::string File;
    std::string Object;
    std::string Field;
    std::string What;
};

class FitCheck {
public:
    explicit FitCheck(ContentCheck& check) : _check(check), _fonts(check.TheWorld.Get<Fonts>()) {}

    bool HasFont() {
        if (_fonts.HasFont()) {
            return true;
        }
        if (!_check.FontReported) {
            _check.FontReported = true;
            _check.Add(Level::Warning, "", "", "", "no font could be read: texts are not measured");
        }
        return false;
    }

    // The text shown with content at every text size the player can choose, the scene's own size
    // first: a text that overflows is reported once, at the first size it overflows at.
    void Check(TextBase& text, const std::string& content, const Place& at) {
        if (content.size() > TextBase::MaxTextLength) {
            Report(at, at.What + " is " + std::to_string(content.size()) +
                           " bytes long; texts show at most " + std::to_string(TextBase::MaxTextLength));
            return;
        }
        game::DialogueBehaviour* bubble = text.GetObject().GetInParents<game::DialogueBehaviour>(true);
        const std::string box = bubble != nullptr ? "bubble" : "rectangle";
        // A bubble makes room for a larger text size as it does in play: it takes its laid-out
        // size at creation, and grows from it.
        if (bubble != nullptr && _prepared.insert(bubble).second) {
            bubble->OnCreate();
        }
        const std::string before = text.GetText();
        Object& top = TopOf(text.GetObject());
        text.SetText(content);
        for (float scale : {1.0f, game::Preference::MinTextSize, game::Preference::MaxTextSize}) {
            _fonts.SetTextScale(scale);
            if (bubble != nullptr) {
                bubble->FitToTextSize();
            }
            // Fitters and layout groups size the rectangles from the texts at this size.
            UILayout::Rebuild(top);
            const Overflow overflow = Measure(text);
            if (overflow.Characters > 0) {
                Report(at, at.What + " overflows its " + box + " by " + std::to_string(overflow.Characters) +
                               " character(s)" +
                               (scale == 1.0f ? std::string() : " at text size " + Percent(scale)) +
                               ": it needs " + std::to_string(overflow.Lines) + " line(s), the " + box +
                               " has room for " + std::to_string(overflow.FittingLines));
                break;
            }
            const int off = bubble != nullptr ? OffTheArt(text, bubble->GetObject()) : 0;
            if (off > 0) {
                Report(at, at.What + " crosses its bubble's outline" +
                               (scale == 1.0f ? std::string() : " at text size " + Percent(scale)) + ": " +
                               std::to_string(off) + " character(s) lie off the bubble's art");
                break;
            }
        }
        _fonts.SetTextScale(1.0f);
        text.SetText(before);
        if (bubble != nullptr) {
            bubble->FitToTextSize();
        }
        UILayout::Rebuild(top);
    }

    // The text in every language of a term.
    void CheckTerm(TextBase& text, const std::string& term, Place at, bool nameTerm) {
        const std::string what = at.What;
        for (const std::string& language : _check.Languages) {
            if (const std::string* translation = _check.Translation(term, language)) {
                at.What = "the " + language + " text" + (nameTerm ? " of term " + term : std::string());
                Check(text, *translation, at);
            }
        }
    }

private:
    void Report(const Place& at, const std::string& message) {
        if (_reported.insert({at.File, at.Object, at.Field, message}).second) {
            _check.Add(Level::Error, at.File, at.Object, at.Field, message);
        }
    }

    ContentCheck& _check;
    Fonts& _fonts;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> _reported;
    std::set<game::DialogueBehaviour*> _prepared;
};

// Where a text's finding goes: a bubble's text is reported on the bubble.
Place PlaceOf(TextBase& text, const std::string& file) {
    const game::DialogueBehaviour* bubble = text.GetObject().GetInParents<game::DialogueBehaviour>(true);
    if (bubble != nullptr) {
        return Place{file, bubble->GetObject().Path(), text.GetObject().Name() + "." + text.GetType().Name,
                     "the text"};
    }
    return Place{file, text.GetObject().Path(), text.GetType().Name, "the text"};
}

Object* FindLive(const std::vector<Object*>& roots, const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    for (Object* root : roots) {
        if (root->Name() == path.substr(0, slash)) {
            if (slash == std::string::npos) {
                return root;
            }
            if (Object* found = root->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

void CheckTextFit(ContentCheck& check, const ContentFile& file, const std::vector<Object*>& roots) {
    FitCheck fit(check);
    // The texts as read, with their own text or term; font sizes out of bounds first.
    bool measure = true;
    for (Object* root : roots) {
        for (TextBase* text : root->GetAllInChildren<TextBase>(true)) {
            if (!(text->FontSize >= TextBase::MinFontSize && text->FontSize <= TextBase::MaxFontSize)) {
                char size[32];
                std::snprintf(size, sizeof size, "%g", static_cast<double>(text->FontSize));
                check.Add(Level::Error, file.Path, text->GetObject().Path(),
                          text->GetType().Name + ".FontSize",
                          "font size " + std::string(size) + " is outside the bounds " +
                              std::to_string(static_cast<int>(TextBase::MinFontSize)) + ".." +
                              std::to_string(static_cast<int>(TextBase::MaxFontSize)));
                continue;
            }
            if (!measure || !(measure = fit.HasFont())) {
                continue;
            }
            const Place at = PlaceOf(*text, file.Path);
            LocalizedText* localized = text->GetObject().Get<LocalizedText>();
            if (localized != nullptr && !localized->GetTerm().empty()) {
                fit.CheckTerm(*text, localized->GetTerm(), at, false);
            } else if (!text->GetText().empty()) {
                fit.Check(*text, text->GetText(), at);
            }
        }
    }
    if (!measure) {
        return;
    }

    // Texts whose term is given at run time: a term passed to a call shows in its target's text;
    // a template described as showing the terms of an asset shows each of them, one clone each.
    const std::map<std::string, std::string> ids = IdPaths(file.Data);
    WalkRoles(file, [&](const RoleSite& site) {
        if (site.Role.What == FieldRole::Kind::Term && !site.InCall && !site.Role.Under.empty() &&
            site.Data.is_string()) {
            auto shownIn = site.Owner.find(site.Role.Under);
            Object* holder = FindLive(roots, RefPath(shownIn != site.Owner.end() ? &*shownIn : nullptr, ids));
            TextBase* text = holder != nullptr ? holder->GetInChildren<TextBase>(true) : nullptr;
            if (text != nullptr) {
                fit.CheckTerm(*text, site.Data.get<std::string>(), PlaceOf(*text, file.Path), true);
            }
            return;
        }
        if (site.Role.What == FieldRole::Kind::Term && site.InCall && site.Data.is_string()) {
            Object* target = FindLive(roots, RefPath(site.CallTarget, ids));
            TextBase* text = target != nullptr ? target->GetInChildren<TextBase>(true) : nullptr;
            if (text != nullptr) {
                Place at = PlaceOf(*text, file.Path);
                fit.CheckTerm(*text, site.Data.get<std::string>(), at, true);
            }
            return;
        }
        if (site.Role.What != FieldRole::Kind::ShowsTerms || !site.Data.is_string()) {
            return;
        }
        const std::string assetPath = Text(site.Owner, site.Role.To.c_str());
        auto under = site.Owner.find(site.Role.Under);
        Object* parent = FindLive(roots, RefPath(under != site.Owner.end() ? &*under : nullptr, ids));
        std::vector<std::string> terms;
        for (const ContentFile& asset : check.Assets) {
            if (asset.Path != assetPath) {
                continue;
            }
            WalkRoles(asset, [&](const RoleSite& term) {
                if (term.Role.What == FieldRole::Kind::Term && term.Role.Detail == site.Role.Detail &&
                    term.Data.is_string()) {
                    terms.push_back(term.Data.get<std::string>());
                }
            });
        }
        auto templ = std::dynamic_pointer_cast<Template>(
            check.TheWorld.Assets().Load(site.Data.get<std::string>(), nullptr));
        if (parent == nullptr || templ == nullptr || terms.empty()) {
            return;
        }
        ObjectReader reader(check.TheWorld, templ->Path());
        Object* clone = reader.ReadObject(templ->Data, nullptr, parent);
        reader.Finish(false);
        if (clone == nullptr) {
            return;
        }
        for (TextBase* text : clone->GetAllInChildren<TextBase>(true)) {
            if (text->GetObject().Get<LocalizedText>() == nullptr) {
                continue;
            }
            for (const std::string& term : terms) {
                fit.CheckTerm(*text, term, Place{file.Path, site.Object, site.Field, ""}, true);
            }
        }
        check.TheWorld.DestroyImmediate(clone);
    });
}

} // namespace pw::app
