/*
 * Checks that a dialogue canvas gathers the canvas groups at and below its object on the first
 * frame, hides them, and later sets their alpha together. The fixture builds a small tree with
 * nested, inactive and groupless children. Each test must step once before it relies on the
 * collected list, because adding the component does not fill it yet.
 */
#include "game/dialogue/DialogueCanvas.h"
#include "platform/core/DesignerEvent.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace pw;
using game::DialogueCanvas;

namespace {

class DialogueCanvasGroups : public ::testing::Test {
protected:
    // Canvas (group) > Speech (group) > Tail (group); Canvas > Thought (inactive, group);
    // Canvas > Plain (no group).
    DialogueCanvasGroups() {
        root = w.Make("Canvas");
        rootGroup = root->Add<CanvasGroup>();
        Object* speech = w.Make("Speech", root);
        speechGroup = speech->Add<CanvasGroup>();
        tailGroup = w.Make("Tail", speech)->Add<CanvasGroup>();
        Object* thought = w.Make("Thought", root);
        thoughtGroup = thought->Add<CanvasGroup>();
        // Switched off before the first frame, so the collection passes it over and its alpha
        // stays at 1.
        thought->SetActive(false);
        w.Make("Plain", root);
        canvas = root->Add<DialogueCanvas>();
    }

    test::TestWorld w;
    Object* root = nullptr;
    CanvasGroup* rootGroup = nullptr;
    CanvasGroup* speechGroup = nullptr;
    CanvasGroup* tailGroup = nullptr;
    CanvasGroup* thoughtGroup = nullptr;
    DialogueCanvas* canvas = nullptr;
};

} // namespace

TEST_F(DialogueCanvasGroups, CollectsTheActiveGroupsOnTheFirstFrameAndHidesThem) {
    w.Step();
    // The order is parent before child: the canvas itself, then Speech, then Tail below it.
    ASSERT_EQ(canvas->canvases.size(), 3u);
    EXPECT_EQ(canvas->canvases[0].Get(), rootGroup);
    EXPECT_EQ(canvas->canvases[1].Get(), speechGroup);
    EXPECT_EQ(canvas->canvases[2].Get(), tailGroup);
    for (CanvasGroup* group : {rootGroup, speechGroup, tailGroup}) {
        EXPECT_FLOAT_EQ(group->Alpha, 0.0f) << group->GetObject().Name();
    }
    EXPECT_FLOAT_EQ(thoughtGroup->Alpha, 1.0f);
}

TEST_F(DialogueCanvasGroups, ToggleSetsTheAlphaOfEveryCollectedGroup) {
    w.Step();
    canvas->ToggleAllCanvasGroups(0.6f);
    for (CanvasGroup* group : {rootGroup, speechGroup, tailGroup}) {
        EXPECT_FLOAT_EQ(group->Alpha, 0.6f) << group->GetObject().Name();
    }
    EXPECT_FLOAT_EQ(thoughtGroup->Alpha, 1.0f);

    // A group destroyed since is passed over; designer calls reach the operation by name.
    w.TheWorld.DestroyImmediate(&speechGroup->GetObject());
    ASSERT_TRUE(InvokeOperation(root, "DialogueCanvas", "ToggleAllCanvasGroups", {1.0}, "test"));
    EXPECT_FLOAT_EQ(rootGroup->Alpha, 1.0f);
    EXPECT_EQ(w.Log.Count(LogLevel::Error), 0);
}
