#pragma once

#include "app/validate/ContentCheck.h"

#include <vector>

namespace pw::app {

// Terms: every term a field or a call names exists, in every language of the terms.
void CheckTerms(ContentCheck& check);
// Text fit: every text of the objects read from a file, in every language at every text size,
// stays inside its rectangle; font sizes and text lengths stay within their bounds.
void CheckTextFit(ContentCheck& check, const ContentFile& file, const std::vector<Object*>& roots);
// Machine events: every event sent reaches a machine that handles it; every event a machine
// handles has a sender.
void CheckEvents(ContentCheck& check);
// References: assets no scene uses, scene and asset names that lead nowhere.
void CheckReferences(ContentCheck& check);
// Flow and chapters: scenes of the build list the game never reaches, the story's order of
// scenes, and the chapter menu against it.
void CheckFlow(ContentCheck& check);
// Story steps: states of a machine no transition reaches from its start, and states waiting for
// a step past the end of their scene's strip.
void CheckSteps(ContentCheck& check);

} // namespace pw::app
