/*
 * Drives a strip of steps and checks what the layered music does in answer: the volumes of its
 * sources, the mixer's low-pass parameter, and when the layers sound. The rig builds three layers,
 * all starting at volume 1, and each test supplies the events tied to steps. Moving the strip
 * fires them, except in the last test, which calls the action directly.
 */
#include "AudioRig.h"

#include "game/audio/AudioLayeredMusic.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

using test::AudioRig;
using test::Clip;

LayerEvent Event(int step, std::vector<float> volumes, float cutoff, bool play = false, bool stop = false) {
    LayerEvent e;
    e.triggerStep = step;
    e.layerVolumes = std::move(volumes);
    e.LpfCutoff = cutoff;
    e.play = play;
    e.stop = stop;
    return e;
}

struct LayeredRig : AudioRig {
    // Member initialisers run before the constructor's body, so the strip exists before the music
    // is made.
    StepSequencer* Strip = Sequencer(8);
    AudioLayeredMusic* Music = nullptr;

    explicit LayeredRig(std::vector<LayerEvent> events) {
        Object* o = T.Make("Layers");
        // The object stays inactive until the fields are filled, so activation finds the layers,
        // group and events in place.
        o->SetActive(false);
        Music = o->Add<AudioLayeredMusic>();
        Music->layers = {Clip("bass", 3.0, 0.1f), Clip("drums", 3.0, 0.1f), Clip("keys", 3.0, 0.1f)};
        Music->group = Group("Music");
        Music->lowPassRef = "musicLowPass";
        Music->layerEvents = std::move(events);
        o->SetActive(true);
        T.Step(1);
        // 5000 differs from the cutoffs the tests expect, so a passing check means an event
        // changed it.
        Mixer->SetParameter("musicLowPass", 5000.0f);
    }
    std::vector<float> Volumes() const {
        std::vector<float> out;
        for (const Ref<AudioSource>& s : Music->sources) {
            out.push_back(s->Volume);
        }
        return out;
    }
};

TEST(AudioLayeredMusic, MakesOneLoopingSourcePerLayerOnItsGroup) {
    LayeredRig rig({});
    ASSERT_EQ(rig.Music->sources.size(), 3u);
    for (const Ref<AudioSource>& s : rig.Music->sources) {
        EXPECT_TRUE(s->Loop);
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->OutputGroup.Name(), "Music");
    }
    EXPECT_EQ(rig.Music->Mixer(), rig.Mixer.get());
}

TEST(AudioLayeredMusic, ALayerEventSetsTheVolumesAndTheLowPass) {
    // Two volumes for three layers leave the third at 1, a fourth volume is ignored, and an empty
    // list changes nothing. A cutoff of zero or below becomes 22000, the filter fully open.
    struct Case {
        LayerEvent E;
        std::vector<float> Volumes;
        float Cutoff;
    } cases[] = {
        {Event(2, {0.2f, 0.5f}, 0.0f), {0.2f, 0.5f, 1.0f}, 22000.0f},
        {Event(2, {0.3f, 0.4f, 0.6f, 0.9f}, 800.0f), {0.3f, 0.4f, 0.6f}, 800.0f},
        {Event(2, {}, -5.0f), {1.0f, 1.0f, 1.0f}, 22000.0f},
    };
    for (const Case& c : cases) {
        // The event on step 1 must not fire: it would set the volumes to 0, and the third layer
        // would not read 1 in the first case.
        LayeredRig rig({Event(1, {0.0f, 0.0f, 0.0f}, 100.0f), c.E});
        rig.Strip->TargetStep = 3;
        rig.Strip->SetTargetStep(2); // a backward step fires it too
        EXPECT_EQ(rig.Volumes(), c.Volumes) << c.E.LpfCutoff;
        EXPECT_FLOAT_EQ(*rig.Mixer->GetParameter("musicLowPass"), c.Cutoff);
    }
}

TEST(AudioLayeredMusic, PlayStartsTheLayersTogetherATenthOfASecondAhead) {
    LayeredRig rig({Event(1, {}, 0.0f, true)});
    double t0 = rig.Engine.AudioTime();
    rig.Strip->IncrementStep();
    rig.T.StepSeconds(0.3);
    const std::int64_t start = AudioRig::FrameAt(t0 + 0.1);
    // Silence up to this frame, then the sum of all three layers: one starting late would leave
    // 0.2.
    EXPECT_EQ(rig.FirstSounding(AudioRig::FrameAt(t0)), start);
    // Three layers of 0.1 (as clips keep them, to 16 bits).
    EXPECT_NEAR(rig.At(start), 0.3f, 4e-5f);
}

TEST(AudioLayeredMusic, PlayAndStopTogetherLeaveTheLayersStopped) {
    LayeredRig rig({Event(1, {}, 0.0f, true), Event(2, {}, 0.0f, true, true)});
    rig.Strip->IncrementStep();
    for (const Ref<AudioSource>& s : rig.Music->sources) {
        EXPECT_TRUE(s->IsPlaying());
    }
    rig.Strip->IncrementStep();
    for (const Ref<AudioSource>& s : rig.Music->sources) {
        EXPECT_FALSE(s->IsPlaying());
    }
}

TEST(AudioLayeredMusic, ListensToStepsOnlyWhileEnabled) {
    LayeredRig rig({Event(1, {0.5f}, 0.0f)});
    rig.Music->SetEnabled(false);
    rig.Strip->IncrementStep();
    EXPECT_FLOAT_EQ(rig.Volumes()[0], 1.0f);
    rig.Music->SetEnabled(true);
    // The strip already stands on step 1, so it goes back to 0 to enter that step again.
    rig.Strip->DecrementStep();
    rig.Strip->IncrementStep();
    EXPECT_FLOAT_EQ(rig.Volumes()[0], 0.5f);
}

TEST(AudioLayeredMusic, ALayerActionOutsideTheListIsReported) {
    LayeredRig rig({Event(1, {0.5f}, 0.0f)});
    // The argument is an index into layerEvents, not a step. The single event has index 0 and step
    // 1; taken as a step, 1 would set the volume to 0.5.
    rig.Music->LayerAction(1);
    EXPECT_TRUE(rig.T.Log.Has(LogLevel::Error, "AudioLayeredMusic on 'Layers': layerEvents has no entry 1"));
    EXPECT_FLOAT_EQ(rig.Volumes()[0], 1.0f);
}

} // namespace
} // namespace pw::game
