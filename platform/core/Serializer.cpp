/*
 * Converts JSON values to fields and back, reporting each bad value through the ReadContext and
 * returning false. ReadFields and ReadRecord match keys to field descriptions and carry on after a
 * failure, so one pass reports every bad field. They keep rc.Field set to the path being read,
 * which gives errors their place. ReadFloats is the shared step beneath vectors, quaternions and
 * colour arrays.
 */
#include "platform/core/Serializer.h"

#include "platform/core/NearestName.h"
#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace pw {

// Integers count as true unless zero, so 5 reads as true; 1.0 is a floating-point number and is
// refused.
bool Serializer<bool>::Read(const Value& v, bool& out, ReadContext& rc) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<long long>() != 0;
        return true;
    }
    rc.Error("expected true or false, got " + v.dump());
    return false;
}

// Null reads as empty text, while numbers are refused rather than converted.
bool Serializer<std::string>::Read(const Value& v, std::string& out, ReadContext& rc) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_null()) {
        out.clear();
        return true;
    }
    rc.Error("expected a text, got " + v.dump());
    return false;
}

// The caller must give room for count floats in a row, and count may be at most 4, the size of the
// buffer below. Kinds are checked before any conversion, so a wrong element is reported with the
// whole array and the expected shape.
bool ReadFloats(const Value& v, float* out, int count, ReadContext& rc, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != count) {
        rc.Error(std::string("expected ") + what + ", got " + v.dump());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) {
            rc.Error(std::string("expected ") + what + ", got " + v.dump());
            return false;
        }
    }
    // Read into a buffer first: if the third component fails, the first two have not yet reached
    // out.
    float read[4] = {};
    for (int i = 0; i < count; ++i) {
        if (!Serializer<float>::Read(v[static_cast<std::size_t>(i)], read[i], rc)) {
            return false; // reported: a component past the float range
        }
    }
    std::copy(read, read + count, out); // all or nothing
    return true;
}

bool Serializer<Vec3>::Read(const Value& v, Vec3& out, ReadContext& rc) {
    // [x, y] is accepted for 2D content; z is then 0.
    if (v.is_array() && v.size() == 2) {
        Vec2 xy;
        if (!ReadFloats(v, &xy.x, 2, rc, "[x, y, z]")) {
            return false;
        }
        out = Vec3(xy, 0.0f);
        return true;
    }
    return ReadFloats(v, &out.x, 3, rc, "[x, y, z]");
}

// Takes three forms: a number is a turn about z in degrees, four numbers are a quaternion, and
// anything else is read as Euler angles through Vec3. So 90 and [0, 0, 90] give the same rotation.
bool Serializer<Quat>::Read(const Value& v, Quat& out, ReadContext& rc) {
    if (v.is_number()) {
        float degrees = 0.0f;
        if (!Serializer<float>::Read(v, degrees, rc)) {
            return false;
        }
        out = EulerToQuat(Vec3(0, 0, degrees));
        return true;
    }
    if (v.is_array() && v.size() == 4) {
        Vec4 xyzw;
        if (!ReadFloats(v, &xyzw.x, 4, rc, "[x, y, z, w]")) {
            return false;
        }
        // The data puts w last but the constructor takes it first. Normalizing lets [0, 0, 0, 2]
        // read as the identity rotation.
        out = glm::normalize(Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
        return true;
    }
    Vec3 euler;
    if (!Serializer<Vec3>::Read(v, euler, rc)) {
        return false;
    }
    out = EulerToQuat(euler);
    return true;
}

// Written as Euler angles, which Read takes back through its last branch, even if the value was
// first read from four numbers.
Value Serializer<Quat>::Write(const Quat& v, WriteContext& wc) {
    return Serializer<Vec3>::Write(QuatToEuler(v), wc);
}

bool Serializer<Color>::Read(const Value& v, Color& out, ReadContext& rc) {
    if (v.is_string()) {
        if (Color::Parse(v.get<std::string>(), out)) {
            return true;
        }
        rc.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + v.dump());
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives opaque red. Components are not clamped here.
        float c[4] = {1, 1, 1, 1};
        if (!ReadFloats(v, c, static_cast<int>(v.size()), rc, "[r, g, b, a]")) {
            return false;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    rc.Error("expected a colour, got " + v.dump());
    return false;
}

// Fields that the data does not name keep their present values, so the record should hold its
// defaults beforehand. The record must be of the type that the field list describes.
bool ReadRecord(const Value& v, void* record, const std::vector<RecordField>& fields, ReadContext& rc) {
    if (!v.is_object()) {
        rc.Error("expected a record (an object of fields)");
        return false;
    }
    bool ok = true;
    // Saved because the loop overwrites it. Under "Enemy.stats" the key "hp" is reported as
    // "Enemy.stats.hp", and a nested record extends that path in turn.
    std::string outerField = rc.Field;
    for (auto it = v.begin(); it != v.end(); ++it) {
        auto field = std::find_if(fields.begin(), fields.end(),
                                  [&](const RecordField& f) { return f.Name == it.key(); });
        rc.Field = outerField + "." + it.key();
        if (field == fields.end()) {
            std::vector<std::string> names;
            for (const RecordField& f : fields) {
                names.push_back(f.Name);
            }
            rc.Error("unknown field" + DidYouMean(it.key(), names));
            ok = false;
            continue;
        }
        // Read stands left of && so that it still runs after an earlier field has failed.
        ok = field->Read(record, it.value(), rc) && ok;
    }
    rc.Field = outerField;
    return ok;
}

Value WriteRecord(const void* record, const std::vector<RecordField>& fields, WriteContext& wc) {
    Value out = Value::object();
    for (const RecordField& f : fields) {
        out[f.Name] = f.Write(record, wc);
    }
    return out;
}

// data must be an object, since the keys are taken without a check. Keys listed in skip are left
// for the caller to handle.
bool ReadFields(Reflected& target, const Value& data, ReadContext& rc,
                std::initializer_list<std::string_view> skip) {
    const TypeInfo& type = target.GetType();
    bool ok = true;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || std::find(skip.begin(), skip.end(), key) != skip.end()) {
            continue;
        }
        // The path starts afresh from the type name here, whereas ReadRecord extends the one it
        // was given.
        rc.Field = type.Name + "." + key;
        const FieldInfo* field = type.FindField(key);
        if (field == nullptr) {
            rc.Error("unknown field" + DidYouMeanField(key, type));
            ok = false;
            continue;
        }
        ok = field->Read(target, it.value(), rc) && ok;
    }
    rc.Field.clear();
    return ok;
}

Value WriteFields(const Reflected& source, WriteContext& wc) {
    Value out = Value::object();
    const TypeInfo& type = source.GetType();
    // ReadFields passes over this key, so the output can be read back as it stands.
    out["type"] = type.Name;
    for (const FieldInfo* f : type.AllFields()) {
        out[f->Name] = f->Write(source, wc);
    }
    return out;
}

} // namespace pw
