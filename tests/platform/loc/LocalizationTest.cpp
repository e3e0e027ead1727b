/*
 * Follows a translation from CSV text to the component that shows it. A TermTable parses the text;
 * Localization looks terms up in the current language, fills in parameters and reorders
 * right-to-left text; LocalizedText writes the result into the LocalizedTextTarget on its object,
 * and again when the language changes. Tests either add a parsed table to a running world or put a
 * CSV file in a content folder that is set before the world is made.
 */
#include "platform/loc/Localization.h"
#include "platform/loc/LocalizedText.h"
#include "platform/loc/RightToLeft.h"
#include "platform/loc/TermTable.h"
#include "platform/loc/TextTarget.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <utility>

namespace pw {
namespace {

// Stands in for a UI text component: remembers what it was given.
class FakeText : public Component, public LocalizedTextTarget {
    PW_TYPE(FakeText)
public:
    std::string Shown;
    // Counts every write, since the text alone cannot show that the same words were written again.
    int Writes = 0;
    void SetLocalizedText(const std::string& text) override {
        Shown = text;
        ++Writes;
    }
};
PW_COMPONENT(FakeText, Component)

std::shared_ptr<TermTable> Table(const std::string& csv) {
    auto table = std::make_shared<TermTable>();
    // EXPECT does not stop the test, so a table comes back even when parsing failed.
    EXPECT_TRUE(table->Parse(csv, "terms/test.csv"));
    return table;
}

// Four terms that cover a comma inside quotes, doubled quotes, both kinds of line break inside a
// cell, and an empty German cell.
const char* const kTerms = "Key,English,German\n"
                           "Hello,Hello,Hallo\n"
                           "Menu_Title,\"Chapters, all of them\",\"Kapitel, \"\"alle\"\"\"\n"
                           "Two_Lines,\"one\r\ntwo\",\"eins\nzwei\"\n"
                           "OnlyEnglish,Yes,\n";

TEST(TermTable, ReadsQuotedCommasQuotesAndLineBreaks) {
    test::TestWorld t;
    auto table = Table(kTerms);
    ASSERT_EQ(table->Languages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(table->TermCount(), 4u);
    struct Case {
        const char* Term;
        int Language;
        const char* Expected;
    };
    for (const Case& c : {Case{"Hello", 1, "Hallo"}, Case{"Menu_Title", 0, "Chapters, all of them"},
                          Case{"Menu_Title", 1, "Kapitel, \"alle\""}, Case{"Two_Lines", 0, "one\r\ntwo"},
                          Case{"Two_Lines", 1, "eins\nzwei"}}) {
        // The language is an index into Languages(), which follows the header's columns after Key:
        // 0 is English, 1 is German.
        const std::string* text = table->Find(c.Term, c.Language);
        ASSERT_NE(text, nullptr) << c.Term;
        EXPECT_EQ(*text, c.Expected) << c.Term;
    }
    // An empty cell gives null, just as an unknown term does.
    EXPECT_EQ(table->Find("OnlyEnglish", 1), nullptr);
    EXPECT_EQ(table->Find("Nope", 0), nullptr);
}

TEST(TermTable, ReportsAnUnclosedQuoteWithItsLine) {
    // The table is used without the world, but what it reports is read from this world's log.
    test::TestWorld t;
    TermTable table;
    EXPECT_FALSE(table.Parse("Key,English\nA,ok\nB,\"never closed\n", "terms/bad.csv"));
    // The line given is where the open quote stands, not where the text ran out.
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "terms/bad.csv:3: quoted field is not closed"));
}

TEST(TermTable, KeepsShortRowsAndWarnsAboutThem) {
    test::TestWorld t;
    TermTable table;
    // One translation for two languages is no failure: Parse succeeds, the cell that is there can
    // be read, and the missing one gives null.
    ASSERT_TRUE(table.Parse("\xEF\xBB\xBFKey,English,German\nA,a\n", "terms/short.csv"));
    EXPECT_EQ(table.Languages().front(), "English");
    ASSERT_NE(table.Find("A", 0), nullptr);
    EXPECT_EQ(table.Find("A", 1), nullptr);
    EXPECT_TRUE(
        t.Log.Has(LogLevel::Warning, "terms/short.csv:2: term 'A' has 1 translation(s) for 2 language(s)"));
}

TEST(Localization, LoadsCsvTablesFromTheContentFolder) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/terms/main.csv", kTerms);
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = dir;
    test::TestWorld t(options);
    auto& loc = t.TheWorld.Get<Localization>();
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "German"}));
    // With no language stored, the first column is the current one.
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Translate("Menu_Title"), "Chapters, all of them");
}

TEST(Localization, StartsInTheStoredLanguageWhenTheTablesCarryIt) {
    struct Case {
        const char* Stored; // nullptr: nothing stored
        const char* Current;
    };
    for (const Case& c : {Case{"German", "German"}, Case{"Klingon", "English"}, Case{"", "English"},
                          Case{nullptr, "English"}}) {
        SCOPED_TRACE(c.Stored != nullptr ? c.Stored : "(none)");
        std::string dir = test::MakeTempDir();
        test::WriteFile(dir + "/terms/main.csv", kTerms);
        WorldOptions options = test::TestWorld::DefaultOptions();
        options.ContentDir = dir;
        test::TestWorld t(options);
        if (c.Stored != nullptr) {
            // Stored before Localization is first asked for, because the test is about the
            // language it starts in.
            t.TheWorld.Settings().SetString(Localization::StoredLanguageKey, c.Stored);
        }
        auto& loc = t.TheWorld.Get<Localization>();
        EXPECT_EQ(loc.CurrentLanguage(), c.Current);
        EXPECT_EQ(loc.Translate("Hello"), std::string(c.Current) == "German" ? "Hallo" : "Hello");
        // What the store holds is the settings screen's to judge and report, not the tables'.
        EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    }
}

TEST(Localization, MissingTermsAndCellsReadAsEmptyText) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    loc.AddTable(Table(kTerms));
    ASSERT_TRUE(loc.SetCurrentLanguage("German"));
    // A missing cell does not fall back to the English text.
    EXPECT_EQ(loc.Translate("OnlyEnglish"), "");
    EXPECT_EQ(loc.Translate("testid99_2_0"), "");
    // Asked for a second time to show that it is not reported again: the two warnings counted
    // below are one for OnlyEnglish and one for this term.
    EXPECT_EQ(loc.Translate("testid99_2_0"), "");
    EXPECT_TRUE(t.Log.Has(LogLevel::Warning, "Localization: term 'OnlyEnglish' has no German translation"));
    EXPECT_EQ(t.Log.Count(LogLevel::Warning), 2) << "each missing term is reported once";
}

TEST(Localization, UnknownLanguageIsRefusedAndKeepsTheCurrentOne) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    loc.AddTable(Table(kTerms));
    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Localization: unknown language 'Klingon'"));
}

TEST(Localization, SubstitutesParametersOnlyWhenAsked) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    // The placeholder stands twice, so replacing only the first would fail.
    loc.AddTable(Table("Key,English\nScore,You have {[POINTS]} points and {[POINTS]} more\n"));
    loc.SetParameter("POINTS", "12");
    EXPECT_EQ(loc.Translate("Score"), "You have 12 points and 12 more");
    TranslateOptions plain;
    plain.ApplyParameters = false;
    EXPECT_EQ(loc.Translate("Score", plain), "You have {[POINTS]} points and {[POINTS]} more");
}

TEST(RightToLeft, ReordersHebrewAndKeepsNumbersWhenAsked) {
    // "שלום 42" in reading order: shin, lamed, vav, final mem, space, 4, 2.
    const std::string text = "\u05E9\u05DC\u05D5\u05DD 42";
    // The line is reversed but the run of digits keeps its own order. Without that option, on the
    // next line, 42 turns into 24.
    EXPECT_EQ(FixRightToLeft(text, 0, true), "42 \u05DD\u05D5\u05DC\u05E9");
    EXPECT_EQ(FixRightToLeft(text, 0, false), "24 \u05DD\u05D5\u05DC\u05E9");
    // Text without right-to-left letters comes back untouched, brackets and digits included.
    EXPECT_EQ(FixRightToLeft("plain (text) 42", 0, true), "plain (text) 42");
    // Reversing alone would leave the brackets facing the wrong way, so each is also swapped for
    // its mirror image.
    EXPECT_EQ(FixRightToLeft("\u05D0(\u05D1)", 0, true), "(\u05D1)\u05D0");
}

TEST(RightToLeft, WrapsBeforeReorderingSoTheFirstWordsStayOnTheFirstLine) {
    // Three two-letter words, at most five characters a line: "אב גד" then "הו".
    const std::string text = "\u05D0\u05D1 \u05D2\u05D3 \u05D4\u05D5";
    // The first two words and their space are exactly five characters and still fit. The limit
    // counts characters, not bytes: in UTF-8 that line takes nine bytes. Each line is then
    // reversed by itself; reversing before wrapping would put the last word on the first line.
    EXPECT_EQ(FixRightToLeft(text, 5, true), "\u05D3\u05D2 \u05D1\u05D0\n\u05D5\u05D4");
}

TEST(Localization, TranslationFixesRightToLeftUnlessTurnedOff) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    // Hebrew is the table's only language, so it is current without being chosen.
    loc.AddTable(Table("Key,Hebrew\nHi,\u05D0\u05D1\n"));
    EXPECT_EQ(loc.Translate("Hi"), "\u05D1\u05D0");
    TranslateOptions raw;
    raw.FixRightToLeft = false;
    EXPECT_EQ(loc.Translate("Hi", raw), "\u05D0\u05D1");
}

TEST(LocalizedText, WritesItsTermAndFollowsTheCurrentLanguage) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    loc.AddTable(Table(kTerms));
    Object* label = t.Make("Label");
    auto* text = label->Add<FakeText>();
    auto* localized = label->Add<LocalizedText>();
    // Setting the term writes the text at once, with no Step in between.
    localized->SetTerm("Hello");
    EXPECT_EQ(text->Shown, "Hello");

    Object* hidden = t.Make("Hidden");
    auto* hiddenText = hidden->Add<FakeText>();
    hidden->Add<LocalizedText>()->SetTerm("Hello");
    hidden->SetActive(false);
    // Counted after the object is switched off, so that only writes made while it is inactive
    // would show as a difference.
    int hiddenWrites = hiddenText->Writes;

    ASSERT_TRUE(loc.SetCurrentLanguage("German"));
    EXPECT_EQ(text->Shown, "Hallo");
    EXPECT_EQ(hiddenText->Writes, hiddenWrites) << "inactive texts are not rewritten";
    hidden->SetActive(true);
    EXPECT_EQ(hiddenText->Shown, "Hallo") << "re-enabled texts catch up";

    localized->SetTerm("NoSuchTerm");
    // An unknown term clears the text; the words of the previous term do not stay on show.
    EXPECT_EQ(text->Shown, "");
}

TEST(LocalizedText, ReportsAnObjectWithoutATextOnce) {
    test::TestWorld t;
    t.TheWorld.Get<Localization>().AddTable(Table(kTerms));
    auto* localized = t.Make("Bare")->Add<LocalizedText>();
    localized->SetTerm("Hello");
    // The same call again must not log the error a second time.
    localized->SetTerm("Hello");
    // The translation can still be read from the component when there is nothing to write it into.
    EXPECT_EQ(localized->Text(), "Hello");
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "LocalizedText on 'Bare': no text component to write the translation into"));
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 1);
}

// A text whose writes are counted outside it, and which can destroy another object when written.
class DestroyingText : public Component, public LocalizedTextTarget {
    PW_TYPE(DestroyingText)
public:
    // Points to a counter owned by the test, which can still be read after this component has been
    // destroyed.
    int* Writes = nullptr;
    Object* Victim = nullptr;
    void SetLocalizedText(const std::string&) override {
        ++*Writes;
        if (Victim != nullptr && Writes != nullptr) {
            // Victim is cleared before the object is destroyed, so a later write cannot destroy it
            // again.
            GetWorld().DestroyImmediate(std::exchange(Victim, nullptr));
        }
    }
};
PW_COMPONENT(DestroyingText, Component)

TEST(LocalizedText, ATextDestroyedDuringALanguageChangeIsNotWritten) {
    test::TestWorld t;
    auto& loc = t.TheWorld.Get<Localization>();
    loc.AddTable(Table(kTerms));
    int firstWrites = 0;
    int secondWrites = 0;
    Object* first = t.Make("First");
    auto* firstText = first->Add<DestroyingText>();
    firstText->Writes = &firstWrites;
    first->Add<LocalizedText>()->SetTerm("Hello");
    Object* second = t.Make("Second");
    // The counter has to be set before the term, because SetTerm writes at once and the write goes
    // through this pointer.
    second->Add<DestroyingText>()->Writes = &secondWrites;
    second->Add<LocalizedText>()->SetTerm("Hello");
    // Set only after both terms have been written, so the destruction happens during the language
    // change and not during the setup.
    firstText->Victim = second;
    const int firstBefore = firstWrites;
    const int secondBefore = secondWrites;
    // Proves that the second text was being written at all; otherwise the last check would also
    // pass for a text that was never connected.
    ASSERT_GT(secondBefore, 0);
    // The first text's write destroys the second object while the change is still being passed on,
    // so the second must be found gone when its turn comes.
    ASSERT_TRUE(loc.SetCurrentLanguage("German"));
    EXPECT_EQ(firstWrites, firstBefore + 1);
    EXPECT_EQ(secondWrites, secondBefore) << "destroyed by the first text before its turn";
}

} // namespace
} // namespace pw
