// The demo's settings screen as a player meets it.
#include "e2e/DemoScene.h"

#include "game/settings/ChannelVolumes.h"
#include "game/settings/PlayerPreferences.h"
#include "game/settings/SettingsManager.h"
#include "platform/input/Input.h"
#include "platform/loc/Localization.h"
#include "platform/sound/AudioMixer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextBase.h"
#include "platform/uikit/FocusNavigator.h"
#include "platform/uikit/GameEvents.h"
#include "platform/uikit/MenuGraph.h"
#include "platform/uikit/UIKitButton.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pw::e2e {
namespace {

bool IsBelow(const Object& object, const Object& ancestor) {
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

TEST(SettingsScreen, TheVolumeSliderShowsItsValueWithinItsTrack) {
    DemoScene demo("MainMenu");
    Object* track = demo.Find("MenuCanvas/SettingsView/VolumeRow/Slider");
    Object* card = demo.Find("MenuCanvas/SettingsView");
    ASSERT_NE(track, nullptr);
    auto* slider = track->Get<Slider>();
    ASSERT_NE(slider, nullptr);
    for (float value : {0.0f, 0.5f, 0.8f, 0.95f, 1.0f}) {
        SCOPED_TRACE(value);
        slider->SetValue(value);
        // Rectangles are x, y, width and height in x, y, z and w, so x + z is the right edge.
        Vec4 bar = demo.ScreenRect(*track);
        Vec4 fill = demo.ScreenRect(*slider->FillRect->GetObject().Parent()->Find("Fill"));
        Vec4 handle = demo.ScreenRect(slider->HandleRect->GetObject());
        Vec4 box = demo.ScreenRect(*card);
        // The fill runs inside the track, as far as the value.
        EXPECT_GE(fill.x, bar.x);
        EXPECT_LE(fill.x + fill.z, bar.x + bar.z);
        EXPECT_GE(fill.y, bar.y);
        EXPECT_LE(fill.y + fill.w, bar.y + bar.w);
        // The filled share of the track must match the value to within 0.03; at 0.5 it may lie
        // between 0.47 and 0.53.
        EXPECT_NEAR(fill.z / bar.z, value, 0.03f);
        // The handle stays on the track and covers the fill's end.
        EXPECT_GE(handle.x, bar.x);
        EXPECT_LE(handle.x + handle.z, bar.x + bar.z);
        // The handle has to straddle the fill's end and still stay on the track. At 1.0 its right
        // edge has only the gap between the fill's end and the track's end to lie in.
        EXPECT_LE(handle.x, fill.x + fill.z);
        EXPECT_GE(handle.x + handle.z, fill.x + fill.z);
        EXPECT_LE(fill.x + fill.z, box.x + box.z);
    }
}

TEST(SettingsScreen, EveryRowFitsInsideTheCardInEveryLanguageAndTextSize) {
    for (const char* language : {"English", "French"}) {
        for (float size : {0.85f, 1.0f, 1.25f, 1.5f}) {
            SCOPED_TRACE(std::string(language) + " at text size " + std::to_string(size));
            DemoScene demo("MainMenu", language);
            demo.W().Settings().SetFloat("TextSize", size);
            Object* card = demo.Find("MenuCanvas/SettingsView");
            card->SetActive(true);
            demo.T.Step(2);
            ASSERT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), size); // the preference is in force
            Vec4 box = demo.ScreenRect(*card);
            EXPECT_TRUE(OnScreen(box));
            for (const auto& row : card->Children()) {
                SCOPED_TRACE(row->Name());
                Vec4 r = demo.ScreenRect(*row);
                EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.z <= box.x + box.z &&
                            r.y + r.w <= box.y + box.w);
                std::vector<Vec4> parts;
                for (const auto& part : row->Children()) {
                    parts.push_back(demo.ScreenRect(*part));
                    // At the default size a caption's text fits its rectangle on one line.
                    if (auto* text = part->Get<TextBase>();
                        text != nullptr && part->Name() == "Caption" && size == 1.0f) {
                        EXPECT_LE(text->PreferredSize(-1.0f).x, part->Get<UIRect>()->Width())
                            << text->GetText();
                    }
                }
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    for (std::size_t j = i + 1; j < parts.size(); ++j) {
                        EXPECT_FALSE(Overlap(parts[i], parts[j]));
                    }
                }
            }
            // Every text of the screen (captions, button and drop-down labels) lies inside its
            // rectangle, at a size that follows the player's: never smaller than laid out when
            // larger is asked, never larger than asked.
            for (TextBase* text : demo.W().FindAll<TextBase>()) {
                if (!text->GetObject().ActiveInHierarchy() || !IsBelow(text->GetObject(), *card)) {
                    continue;
                }
                SCOPED_TRACE(text->GetObject().Path() + ": " + text->GetText());
                Vec2 used = text->Layout().Size;
                auto* rect = text->GetObject().Get<UIRect>();
                EXPECT_LE(used.x, rect->Width() + 0.5f);
                EXPECT_LE(used.y, rect->Height() + 0.5f);
                float shown = text->ShownFontSize();
                EXPECT_LE(shown, text->FontSize * size + 0.01f);
                EXPECT_GE(shown, std::min(text->FontSize, text->FontSize * size) - 0.01f);
            }
        }
    }
}

// At a larger text size the captions of the rows grow alike, so the screen keeps one size of
// caption rather than a long one left smaller than its short neighbours.
TEST(SettingsScreen, EveryCaptionGrowsAlikeWithTheTextSize) {
    for (const char* language : {"English", "French"}) {
        for (float size : {1.25f, 1.5f}) {
            SCOPED_TRACE(std::string(language) + " at text size " + std::to_string(size));
            DemoScene demo("MainMenu", language);
            demo.W().Settings().SetFloat("TextSize", size);
            Object* card = demo.Find("MenuCanvas/SettingsView");
            card->SetActive(true);
            demo.T.Step(2);
            std::vector<std::pair<std::string, float>> shown;
            for (const auto& row : card->Children()) {
                Object* caption = row->Find("Caption");
                auto* text = caption != nullptr ? caption->Get<TextBase>() : nullptr;
                if (text != nullptr && caption->ActiveInHierarchy()) {
                    shown.emplace_back(text->GetText(), text->ShownFontSize());
                }
            }
            ASSERT_GE(shown.size(), 8u);
            for (const auto& [caption, fontSize] : shown) {
                EXPECT_NEAR(fontSize, shown.front().second, 0.5f)
                    << caption << " beside " << shown.front().first;
            }
        }
    }
}

TEST(SettingsScreen, CancelRestoresEverySetting) {
    DemoScene demo("MainMenu", "French");
    demo.W().Settings().SetFloat("VolumeLevel", 0.6f);
    Object* card = demo.Find("MenuCanvas/SettingsView");
    card->SetActive(true);
    demo.T.Step(2);
    auto* volume = demo.Find("MenuCanvas/SettingsView/VolumeRow/Slider")->Get<Slider>();
    auto* speed = demo.Find("MenuCanvas/SettingsView/TextSpeedRow/Slider")->Get<Slider>();
    auto* assist = demo.Find("MenuCanvas/SettingsView/AssistRow/Dropdown")->Get<Dropdown>();
    auto* fullscreen = demo.Find("MenuCanvas/SettingsView/FullscreenRow/Dropdown")->Get<Dropdown>();
    auto* voices = demo.Find("MenuCanvas/SettingsView/VoicesRow/Slider")->Get<Slider>();
    auto* textSize = demo.Find("MenuCanvas/SettingsView/TextSizeRow/Slider")->Get<Slider>();
    ASSERT_TRUE(volume && speed && assist && fullscreen && voices && textSize);
    auto mixer = demo.W().Assets().Load<AudioMixer>("mixers/Game.json");
    ASSERT_TRUE(mixer);
    voices->SetValue(0.1f);
    demo.T.Step();
    EXPECT_NEAR(*mixer->GetParameter("voicesVolume"), -20.0f, 0.01f); // heard at once
    EXPECT_EQ(assist->GetValue(), 1);                                 // on by default
    volume->SetValue(0.1f);
    speed->SetValue(2.0f);
    assist->SetValue(0);
    fullscreen->SetValue(0);
    EXPECT_FLOAT_EQ(textSize->GetValue(), 1.0f);
    textSize->SetValue(1.5f);
    demo.T.Step();
    EXPECT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), 1.5f); // seen at once
    EXPECT_FLOAT_EQ(game::PlayerPreference(demo.W(), "TextSpeed"), 2.0f);
    demo.W().Get<GameEvents>().Send("CancelSettings");
    demo.T.Step();
    EXPECT_FLOAT_EQ(volume->GetValue(), 0.6f);
    EXPECT_FLOAT_EQ(speed->GetValue(), 1.0f);
    EXPECT_EQ(assist->GetValue(), 1);
    EXPECT_EQ(fullscreen->GetValue(), 1);
    EXPECT_FLOAT_EQ(game::PlayerPreference(demo.W(), "TextSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(game::PlayerPreference(demo.W(), "MiniGameAssist"), 1.0f);
    EXPECT_FALSE(demo.W().Settings().HasKey("TextSpeed"));
    EXPECT_FLOAT_EQ(textSize->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(game::PlayerPreference(demo.W(), "TextSize"), 1.0f);
    EXPECT_FALSE(demo.W().Settings().HasKey("TextSize"));
    EXPECT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), 1.0f);
    EXPECT_FLOAT_EQ(voices->GetValue(), 1.0f);
    EXPECT_NEAR(*mixer->GetParameter("voicesVolume"), 0.0f, 0.01f);
}

// Presses a key in the next frame through the input script, and steps past it.
void PressKey(DemoScene& demo, const std::string& key) {
    // The time lies a millisecond ahead, so the key is still due when the script is loaded. At
    // 0.05 seconds the line reads "0.051000 key Tab".
    demo.W().Get<Input>().LoadScriptText(std::to_string(demo.T.Now() + 0.001) + " key " + key + "\n", "keys");
    demo.T.Step(3);
}

TEST(SettingsScreen, TheKeyboardWalksTheScreenColumnByColumnAndEscapeCancels) {
    DemoScene demo("MainMenu");
    demo.T.Step(3);
    // From the main view: Tab to the first entry, on to Settings, and open it.
    Object* main = demo.Find("MenuCanvas/MainView");
    auto* mainFocus = main->Get<FocusNavigator>();
    ASSERT_NE(mainFocus, nullptr);
    std::vector<Object*> mainOrder = mainFocus->Focusables();
    ASSERT_FALSE(mainOrder.empty());
    EXPECT_EQ(mainOrder.back()->Name(), "SettingsButton");
    PressKey(demo, "Up"); // the first key shows the focus, on the last widget going up
    EXPECT_EQ(mainFocus->Focused(), mainOrder.back());
    PressKey(demo, "Return");
    demo.T.StepSeconds(0.3);
    Object* card = demo.Find("MenuCanvas/SettingsView");
    ASSERT_TRUE(card->ActiveInHierarchy());

    auto* focus = card->Get<FocusNavigator>();
    std::vector<std::string> order;
    for (int i = 0; i < 16; ++i) {
        PressKey(demo, "Tab");
        Object* f = focus->Focused();
        order.push_back(f != nullptr ? f->Parent()->Name() + "/" + f->Name() : "");
    }
    const std::vector<std::string> expected = {"VolumeRow/Slider",           "MusicRow/Slider",
                                               "AmbienceRow/Slider",         "EffectsRow/Slider",
                                               "VoicesRow/Slider",           "ReducedMotionRow/Dropdown",
                                               "TextSizeRow/Slider",         "LanguageRow/LanguageEnglish",
                                               "LanguageRow/LanguageFrench", "ResolutionRow/Dropdown",
                                               "FullscreenRow/Dropdown",     "TextSpeedRow/Slider",
                                               "AutoAdvanceRow/Dropdown",    "AssistRow/Dropdown",
                                               "SettingsView/ConfirmButton", "SettingsView/CancelButton"};
    EXPECT_EQ(order, expected);

    // Right on the text speed slider changes it; Escape takes it back and leaves the screen.
    auto* speed = demo.Find("MenuCanvas/SettingsView/TextSpeedRow/Slider");
    focus->Focus(speed);
    PressKey(demo, "Right");
    EXPECT_GT(speed->Get<Slider>()->GetValue(), 1.0f);
    PressKey(demo, "Escape");
    demo.T.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(speed->Get<Slider>()->GetValue(), 1.0f);
    EXPECT_EQ(MenuGraph::Find(demo.W(), "MainScreens")->ActiveNode(), "Main");
}

// The settings screen opened as a player opens it, with the main view's Settings button.
Object* OpenSettings(DemoScene& demo) {
    demo.T.Step(3);
    demo.Find("MenuCanvas/MainView/SettingsButton")->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    Object* card = demo.Find("MenuCanvas/SettingsView");
    EXPECT_TRUE(card->ActiveInHierarchy());
    EXPECT_FALSE(demo.Find("MenuCanvas/MainView")->ActiveInHierarchy());
    return card;
}

// From a focused control, one key: where the focus goes. Arrows go to the nearest control that
// way on screen; Tab and Shift+Tab follow the screen's order, column by column, and wrap round.
TEST(SettingsScreen, FocusMovesByLayout) {
    DemoScene demo("MainMenu");
    Object* card = OpenSettings(demo);
    auto* focus = card->Get<FocusNavigator>();
    ASSERT_NE(focus, nullptr);
    struct Case {
        const char* Start;
        const char* Key;
        const char* Expected;
    };
    const Case cases[] = {
        {"VolumeRow/Slider", "Down", "MusicRow/Slider"},
        {"MusicRow/Slider", "Up", "VolumeRow/Slider"},
        {"VolumeRow/Slider", "Tab", "MusicRow/Slider"},
        {"VolumeRow/Slider", "Shift+Tab", "SettingsView/CancelButton"},
        {"SettingsView/CancelButton", "Tab", "VolumeRow/Slider"},
        {"LanguageRow/LanguageEnglish", "Right", "LanguageRow/LanguageFrench"},
        {"LanguageRow/LanguageFrench", "Left", "LanguageRow/LanguageEnglish"},
        {"ReducedMotionRow/Dropdown", "Right", "AssistRow/Dropdown"},
        {"AutoAdvanceRow/Dropdown", "Left", "VoicesRow/Slider"},
        {"AutoAdvanceRow/Dropdown", "Up", "TextSpeedRow/Slider"},
        {"SettingsView/ConfirmButton", "Right", "SettingsView/CancelButton"},
        {"SettingsView/CancelButton", "Left", "SettingsView/ConfirmButton"},
        {"ReducedMotionRow/Dropdown", "Down", "TextSizeRow/Slider"},
        {"TextSizeRow/Slider", "Up", "ReducedMotionRow/Dropdown"},
        {"TextSizeRow/Slider", "Down", "SettingsView/ConfirmButton"},
        {"SettingsView/ConfirmButton", "Up", "TextSizeRow/Slider"},
        {"SettingsView/CancelButton", "Up", "AssistRow/Dropdown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Start) + " " + c.Key);
        Object* start = demo.Find(std::string("MenuCanvas/SettingsView/") + c.Start);
        if (std::string(c.Start).rfind("SettingsView/", 0) == 0) {
            start = demo.Find(std::string("MenuCanvas/") + c.Start);
        }
        ASSERT_NE(start, nullptr);
        focus->Focus(start);
        if (std::string(c.Key) == "Shift+Tab") {
            double t = demo.T.Now() + 0.001;
            demo.W().Get<Input>().LoadScriptText(std::to_string(t) + " keydown Left Shift\n" +
                                                     std::to_string(t) + " key Tab\n" +
                                                     std::to_string(t + 0.02) + " keyup Left Shift\n",
                                                 "keys");
            demo.T.Step(3);
        } else {
            PressKey(demo, c.Key);
        }
        Object* f = focus->Focused();
        EXPECT_EQ(f != nullptr ? f->Parent()->Name() + "/" + f->Name() : "", c.Expected);
    }
    EXPECT_TRUE(card->ActiveInHierarchy()); // no key of these left the screen
}

// Enter opens a focused drop-down with its chosen row focused; Down and Enter choose the next
// row, and the focus is back on the drop-down.
TEST(SettingsScreen, EnterOpensADropDownAndUpDownChoose) {
    DemoScene demo("MainMenu");
    Object* card = OpenSettings(demo);
    auto* focus = card->Get<FocusNavigator>();
    Object* motion = demo.Find("MenuCanvas/SettingsView/ReducedMotionRow/Dropdown");
    ASSERT_TRUE(focus != nullptr && motion != nullptr);
    auto* dropdown = motion->Get<Dropdown>();
    ASSERT_EQ(dropdown->GetValue(), 0);
    focus->Focus(motion);
    PressKey(demo, "Return");
    ASSERT_NE(dropdown->ListObject(), nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->Name(), "Item 0");
    PressKey(demo, "Down");
    EXPECT_EQ(focus->Focused()->Name(), "Item 1");
    PressKey(demo, "Return");
    EXPECT_EQ(dropdown->GetValue(), 1);
    EXPECT_EQ(dropdown->ListObject(), nullptr);
    EXPECT_EQ(focus->Focused(), motion);
    // Escape with the list open closes only the list.
    PressKey(demo, "Return");
    ASSERT_NE(dropdown->ListObject(), nullptr);
    PressKey(demo, "Escape");
    EXPECT_EQ(dropdown->ListObject(), nullptr);
    EXPECT_EQ(dropdown->GetValue(), 1);
    EXPECT_TRUE(card->ActiveInHierarchy());
}

// Each setting of the screen beyond the volume, language and screen, stored at a value that is
// not its default, changed on the screen and cancelled with the Cancel button: its widget, the
// value in force (mixer, fonts, preferences) and the store are back at the stored value, and the
// screen opened again shows it.
TEST(SettingsScreen, CancelRestoresEveryPlayerPreferenceToItsStoredValue) {
    struct Case {
        const char* Row;
        const char* Key;
        float Stored;
        float Changed;
        const char* MixerParameter; // a channel volume's, or nullptr
    };
    const Case cases[] = {
        {"MusicRow", game::Preference::MusicVolume, 0.7f, 0.2f, "musicVolume"},
        {"AmbienceRow", game::Preference::AmbienceVolume, 0.6f, 0.1f, "ambienceVolume"},
        {"EffectsRow", game::Preference::EffectsVolume, 0.5f, 0.9f, "effectsVolume"},
        {"VoicesRow", game::Preference::VoicesVolume, 0.4f, 1.0f, "voicesVolume"},
        {"ReducedMotionRow", game::Preference::ReducedMotion, 1.0f, 0.0f, nullptr},
        {"TextSizeRow", game::Preference::TextSize, 1.25f, 0.85f, nullptr},
        {"TextSpeedRow", game::Preference::TextSpeed, 2.0f, 0.5f, nullptr},
        {"AutoAdvanceRow", game::Preference::AutoAdvance, 1.0f, 0.0f, nullptr},
        {"AssistRow", game::Preference::MiniGameAssist, 0.0f, 1.0f, nullptr},
    };
    DemoScene demo("MainMenu", "French");
    SettingsStore& store = demo.W().Settings();
    store.SetFloat("VolumeLevel", 0.6f);
    for (const Case& c : cases) {
        ASSERT_NE(c.Stored, game::Preference::DefaultOf(c.Key))
            << c.Key; // a cancel to the default shows nothing
        store.SetFloat(c.Key, c.Stored);
    }
    auto mixer = demo.W().Assets().Load<AudioMixer>("mixers/Game.json");
    ASSERT_TRUE(mixer);
    auto shown = [&](const Case& c) {
        Object* row = demo.Find(std::string("MenuCanvas/SettingsView/") + c.Row);
        if (row == nullptr) {
            return -1.0f;
        }
        if (Object* o = row->Find("Slider")) {
            return o->Get<Slider>()->GetValue();
        }
        Object* o = row->Find("Dropdown");
        return o != nullptr ? static_cast<float>(o->Get<Dropdown>()->GetValue()) : -1.0f;
    };
    // What is in force and what the screen shows follow the value; the store keeps the stored.
    auto expectInForce = [&](const char* when, bool stored) {
        SCOPED_TRACE(when);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Key);
            const float value = stored ? c.Stored : c.Changed;
            EXPECT_FLOAT_EQ(shown(c), value);
            EXPECT_FLOAT_EQ(game::PlayerPreference(demo.W(), c.Key), value);
            EXPECT_FLOAT_EQ(store.GetFloat(c.Key), c.Stored);
            if (c.MixerParameter != nullptr) {
                EXPECT_NEAR(*mixer->GetParameter(c.MixerParameter), game::ChannelVolumes::ToDecibels(value),
                            0.01f);
            }
        }
        EXPECT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), stored ? 1.25f : 0.85f);
        EXPECT_FLOAT_EQ(demo.W().Get<SoundEngine>().ListenerVolume(), stored ? 0.6f : 0.2f);
        EXPECT_EQ(demo.W().Get<Localization>().CurrentLanguage(), stored ? "French" : "English");
    };

    game::SettingsManager::Instance()->ChangeVolume(0.6f); // as at a start with it stored
    Object* card = OpenSettings(demo);
    ASSERT_TRUE(card->ActiveInHierarchy());
    expectInForce("opened", true);

    for (const Case& c : cases) {
        Object* row = demo.Find(std::string("MenuCanvas/SettingsView/") + c.Row);
        ASSERT_NE(row, nullptr) << c.Row;
        if (Object* o = row->Find("Slider")) {
            o->Get<Slider>()->SetValue(c.Changed);
        } else {
            row->Find("Dropdown")->Get<Dropdown>()->SetValue(static_cast<int>(c.Changed));
        }
    }
    demo.Find("MenuCanvas/SettingsView/VolumeRow/Slider")->Get<Slider>()->SetValue(0.2f);
    demo.Find("MenuCanvas/SettingsView/LanguageRow/LanguageEnglish")->Get<UIKitButton>()->Click();
    demo.T.Step(2);
    expectInForce("changed", false);

    demo.Find("MenuCanvas/SettingsView/CancelButton")->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    EXPECT_FALSE(card->ActiveInHierarchy());
    expectInForce("cancelled", true);

    card = OpenSettings(demo);
    demo.T.Step(2);
    expectInForce("opened again", true);
}

// At the largest text size, in every language, the screen's title, buttons and the rows' captions
// and controls keep clear of each other, and every drop-down's list, opened, lies on screen with each
// option's text inside its row at no less than its laid-out size.
TEST(SettingsScreen, AtTheLargestTextSizeRowsKeepApartAndOpenListsFitTheScreen) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        DemoScene demo("MainMenu", language);
        demo.W().Settings().SetFloat("TextSize", 1.5f);
        Object* card = OpenSettings(demo);
        demo.T.Step(2);
        ASSERT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), 1.5f);
        // The title, the buttons and every row's caption and control (rows themselves overlap
        // a little, as padding).
        std::vector<Object*> parts;
        for (const auto& child : card->Children()) {
            if (child->Name().size() > 3 && child->Name().rfind("Row") == child->Name().size() - 3) {
                for (const auto& part : child->Children()) {
                    if (part->Get<UIRect>() != nullptr) {
                        parts.push_back(part.get());
                    }
                }
            } else {
                parts.push_back(child.get());
            }
        }
        EXPECT_GE(parts.size(), 30u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (parts[i]->ActiveInHierarchy() && parts[j]->ActiveInHierarchy()) {
                    EXPECT_FALSE(Overlap(demo.ScreenRect(*parts[i]), demo.ScreenRect(*parts[j])))
                        << parts[i]->Path() << " and " << parts[j]->Path();
                }
            }
        }
        int lists = 0;
        for (Dropdown* dropdown : demo.W().FindAll<Dropdown>()) {
            if (!IsBelow(dropdown->GetObject(), *card) || !dropdown->GetObject().ActiveInHierarchy()) {
                continue;
            }
            SCOPED_TRACE(dropdown->GetObject().Parent()->Name());
            dropdown->Show();
            demo.T.Step(2);
            Object* list = dropdown->ListObject();
            ASSERT_NE(list, nullptr);
            ++lists;
            EXPECT_TRUE(OnScreen(demo.ScreenRect(*list)));
            int options = 0;
            for (TextBase* text : demo.W().FindAll<TextBase>()) {
                if (!IsBelow(text->GetObject(), *list) || !text->GetObject().ActiveInHierarchy()) {
                    continue;
                }
                SCOPED_TRACE(text->GetText());
                ++options;
                Vec2 used = text->Layout().Size;
                auto* rect = text->GetObject().Get<UIRect>();
                EXPECT_LE(used.x, rect->Width() + 0.5f);
                EXPECT_LE(used.y, rect->Height() + 0.5f);
                EXPECT_GE(text->ShownFontSize(), text->FontSize - 0.01f);
                EXPECT_TRUE(OnScreen(demo.ScreenRect(text->GetObject())));
            }
            EXPECT_GE(options, 1);
            dropdown->Hide();
            demo.T.Step(2);
        }
        EXPECT_EQ(lists, 5); // reduced motion, resolution, full screen, auto-advance, assist
    }
}

// A press and its release that reach the same frame: a mouse's, handed in together as a
// touchpad's tap-to-click sends them, or an input script's touch, down and up at one time.
enum class Instant { Mouse, ScriptTouch };

void ClickInOneInstant(DemoScene& demo, Object& widget, Instant how, float along = 0.5f) {
    Vec4 r = demo.ScreenRect(widget);
    const Vec2 p(r.x + r.z * along, r.y + r.w * 0.5f);
    Input& input = demo.W().Get<Input>();
    if (how == Instant::Mouse) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
            input.FeedSdlEvent(e);
        }
    } else {
        const std::string at = std::to_string(demo.W().GetTime().GameTime + 0.001);
        const std::string where = std::to_string(p.x) + " " + std::to_string(p.y);
        input.LoadScriptText(at + " down " + where + "\n" + at + " up " + where + "\n", "same-instant");
    }
    demo.T.Step(3);
}

TEST(SettingsScreen, EveryWidgetTakesAClickWhosePressAndReleaseComeTogether) {
    for (Instant how : {Instant::Mouse, Instant::ScriptTouch}) {
        SCOPED_TRACE(how == Instant::Mouse ? "mouse" : "script touch");
        DemoScene demo("MainMenu");
        Object* card = OpenSettings(demo);
        for (const char* row :
             {"ReducedMotionRow", "ResolutionRow", "FullscreenRow", "AutoAdvanceRow", "AssistRow"}) {
            SCOPED_TRACE(row);
            Object* widget = card->Find(std::string(row) + "/Dropdown");
            ASSERT_NE(widget, nullptr);
            auto* dropdown = widget->Get<Dropdown>();
            ClickInOneInstant(demo, *widget, how);
            ASSERT_NE(dropdown->ListObject(), nullptr);
            ClickInOneInstant(demo, *widget, how); // the same click on the box closes the list again
            EXPECT_EQ(dropdown->ListObject(), nullptr);
            if (dropdown->Options.size() < 2) {
                continue; // one screen mode only, without a display
            }
            // A row of the open list takes it too.
            ClickInOneInstant(demo, *widget, how);
            ASSERT_NE(dropdown->ListObject(), nullptr);
            const int other = dropdown->GetValue() == 0 ? 1 : 0;
            Object* item = nullptr;
            for (DropdownItem* candidate : dropdown->ListObject()->GetAllInChildren<DropdownItem>()) {
                if (candidate->Index == other) {
                    item = &candidate->GetObject();
                }
            }
            ASSERT_NE(item, nullptr);
            ClickInOneInstant(demo, *item, how);
            EXPECT_EQ(dropdown->GetValue(), other);
            EXPECT_EQ(dropdown->ListObject(), nullptr);
        }
        Object* french = card->Find("LanguageRow/LanguageFrench");
        ASSERT_NE(french, nullptr);
        ClickInOneInstant(demo, *french, how);
        EXPECT_EQ(demo.W().Get<Localization>().CurrentLanguage(), "French");
        Object* volume = card->Find("VolumeRow/Slider");
        ASSERT_NE(volume, nullptr);
        ClickInOneInstant(demo, *volume, how, 0.25f);
        EXPECT_NEAR(volume->Get<Slider>()->GetValue(), 0.25f, 0.1f);
    }
}

} // namespace
} // namespace pw::e2e
