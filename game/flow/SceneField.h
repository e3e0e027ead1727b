#pragma once

#include "platform/core/Reflection.h"

#include <string>

namespace pw::game {

// A reference to a scene, embedded in components and data assets. In content it is either the
// scene's name as text ("Chapter1") or a record {"m_SceneAsset": "scenes/Chapter1.json",
// "m_SceneName": "Chapter1"}.
struct SceneField {
    // Path of the scene file, kept for authoring tools; nothing reads it while the game runs.
    std::string m_SceneAsset;
    // The name the scene loader takes; empty when created.
    std::string m_SceneName;

    const std::string& SceneName() const { return m_SceneName; }
    // A scene reference stands wherever a scene name is expected.
    operator const std::string&() const { return m_SceneName; }

    static void Describe(RecordBuilder<SceneField>& r);
};

} // namespace pw::game

namespace pw {

template <> struct Serializer<game::SceneField> {
    static bool Read(const Value& v, game::SceneField& out, ReadContext& rc);
    static Value Write(const game::SceneField& v, WriteContext& wc);
    static std::string TypeName() { return "scene"; }
};

} // namespace pw
