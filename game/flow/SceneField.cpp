/*
 * Converts scene references between content and memory, accepting null, a bare name or a record.
 * Null gives an empty reference, and a bare name leaves the asset path empty.
 */
#include "game/flow/SceneField.h"

namespace pw::game {

void SceneField::Describe(RecordBuilder<SceneField>& r) {
    r.Field("m_SceneAsset", &SceneField::m_SceneAsset).Field("m_SceneName", &SceneField::m_SceneName);
}

} // namespace pw::game

namespace pw {

bool Serializer<game::SceneField>::Read(const Value& v, game::SceneField& out, ReadContext& rc) {
    if (v.is_null()) {
        out = game::SceneField();
        return true;
    }
    // Designers mostly write just the name.
    if (v.is_string()) {
        out = game::SceneField();
        out.m_SceneName = v.get<std::string>();
        return true;
    }
    if (!v.is_object()) {
        // Any other kind of value is reported and leaves the target unchanged.
        rc.Error("expected a scene name or {\"m_SceneName\": ...}, got " + v.dump());
        return false;
    }
    // Cleared first so that a field absent from the record cannot keep its earlier text.
    out = game::SceneField();
    return ReadRecord(v, &out, RecordFields<game::SceneField>(), rc);
}

Value Serializer<game::SceneField>::Write(const game::SceneField& v, WriteContext& wc) {
    // Without an asset path the name alone holds everything, so the short form reads back the
    // same.
    if (v.m_SceneAsset.empty()) {
        return v.m_SceneName;
    }
    return WriteRecord(&v, RecordFields<game::SceneField>(), wc);
}

} // namespace pw
