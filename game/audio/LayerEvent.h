#pragma once

#include "platform/core/Reflection.h"

#include <vector>

namespace pw::game {

// What the layered music does when the story reaches a step.
//   {"triggerStep": 4, "layerVolumes": [1, 0.5, 0], "LpfCutoff": 800, "play": false, "stop": false}
struct LayerEvent {
    // The target step that fires the event.
    int triggerStep = 0;
    // New volume of each layer, by layer index; extra entries are ignored.
    std::vector<float> layerVolumes;
    // Low-pass cutoff of the layers, Hz; 0 or less opens the filter (22000).
    float LpfCutoff = 0.0f;
    // Stop all layers.
    bool stop = false;
    // Start all layers together.
    bool play = false;

    static void Describe(RecordBuilder<LayerEvent>& r) {
        r.Field("triggerStep", &LayerEvent::triggerStep)
            .Field("layerVolumes", &LayerEvent::layerVolumes)
            .Field("LpfCutoff", &LayerEvent::LpfCutoff)
            .Field("stop", &LayerEvent::stop)
            .Field("play", &LayerEvent::play);
    }
};

} // namespace pw::game
