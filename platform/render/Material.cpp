/*
 * Turns the named values of a material's content file into typed shader inputs and reads them back
 * by name. Loading fills the Properties JSON first, then OnLoaded sorts each entry by its JSON
 * shape into _props, the store that every getter reads. Values set from code go straight to _props
 * and are not written back to Properties, so the two can differ after loading.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {

PW_ASSET(Material, Asset)

float MaterialProperties::GetFloat(const std::string& name, float fallback) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return fallback;
    }
    // The stored kind is tried first, then its numeric sibling, so a property set as int 3 reads
    // here as 3.0f.
    if (const auto* f = std::get_if<float>(&it->second)) {
        return *f;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return static_cast<float>(*i);
    }
    return fallback;
}

int MaterialProperties::GetInt(const std::string& name, int fallback) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return fallback;
    }
    if (const auto* i = std::get_if<int>(&it->second)) {
        return *i;
    }
    if (const auto* f = std::get_if<float>(&it->second)) {
        // The cast drops the fraction towards zero: 2.7 reads as 2 and -2.7 as -2.
        return static_cast<int>(*f);
    }
    return fallback;
}

Vec4 MaterialProperties::GetVector(const std::string& name, const Vec4& fallback) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return fallback;
    }
    if (const auto* v = std::get_if<Vec4>(&it->second)) {
        return *v;
    }
    if (const auto* c = std::get_if<Color>(&it->second)) {
        return c->ToVec4();
    }
    return fallback;
}

Color MaterialProperties::GetColor(const std::string& name, const Color& fallback) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return fallback;
    }
    if (const auto* c = std::get_if<Color>(&it->second)) {
        return *c;
    }
    if (const auto* v = std::get_if<Vec4>(&it->second)) {
        // Components carry over by position with no clamping, so a vector may give a colour
        // outside 0 to 1.
        return {v->x, v->y, v->z, v->w};
    }
    return fallback;
}

// Null means missing or of another kind; Has tells whether the name is present at all.
std::shared_ptr<Texture> MaterialProperties::GetTexture(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return nullptr;
    }
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) {
        return *t;
    }
    return nullptr;
}

// _props is not described here, so file values reach it only through OnLoaded.
void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("Shader", &Material::Shader);
    t.Field("Properties", &Material::Properties);
    t.Field("MainTextureOffset", &Material::MainTextureOffset);
    t.Field("MainTextureScale", &Material::MainTextureScale);
}

// Bad entries are logged and skipped while the rest still load. Names are written over what _props
// already holds; nothing is cleared first.
void Material::OnLoaded() {
    if (Properties.is_null()) {
        return;
    }
    if (!Properties.is_object()) {
        Log::Error(Path() + ": Properties: expected an object of named values");
        return;
    }
    for (const auto& [name, v] : Properties.items()) {
        if (v.is_number()) {
            // Whole numbers land here too: 2 is stored as 2.0f, and GetInt still reads it as 2.
            _props.SetFloat(name, v.get<float>());
        } else if (v.is_object() && v.contains("int") && v["int"].is_number_integer()) {
            _props.SetInt(name, v["int"].get<int>());
        } else if (v.is_array() && v.size() <= 4) {
            // Components the list leaves out stay 0, so [1, 2] becomes (1, 2, 0, 0).
            Vec4 out(0.0f);
            bool ok = true;
            for (std::size_t i = 0; i < v.size(); ++i) {
                ok = ok && v[i].is_number();
                if (ok) {
                    out[static_cast<int>(i)] = v[i].get<float>();
                }
            }
            if (!ok) {
                Log::Error(Path() + ": Properties: " + name + ": expected numbers in the list");
                continue;
            }
            // Stored only once the whole list has proved numeric, so a bad list never leaves a
            // half-filled vector.
            _props.SetVector(name, out);
        } else if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#') {
            Color c;
            if (!Color::Parse(v.get<std::string>(), c)) {
                Log::Error(Path() + ": Properties: " + name + ": bad colour " + v.dump());
                continue;
            }
            // The "#" test comes before the texture branch, so a path starting with "#" is read as
            // a colour.
            _props.SetColor(name, c);
        } else if (v.is_string()) {
            World* world = World::Current();
            if (world == nullptr) {
                // Textures load through the current world's assets; without a world the name stays
                // unset and no error is logged here.
                continue;
            }
            auto texture = world->Assets().Load<Texture>(v.get<std::string>());
            if (texture) {
                _props.SetTexture(name, texture);
            }
        } else {
            Log::Error(Path() + ": Properties: " + name + ": unsupported value " + v.dump());
        }
    }
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<pw::Shader> shader) {
    auto material = std::make_shared<Material>();
    // A null shader is replaced by the default one.
    material->Shader = AssetRef<pw::Shader>(shader ? std::move(shader) : pw::Shader::Default());
    return material;
}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>();
    copy->Shader = Shader;
    copy->Properties = Properties;
    copy->MainTextureOffset = MainTextureOffset;
    copy->MainTextureScale = MainTextureScale;
    // OnLoaded is not run on the copy, so the parsed values are copied directly, including those
    // set from code. Textures are shared with the original, not duplicated.
    copy->_props = _props;
    return copy;
}

} // namespace pw
