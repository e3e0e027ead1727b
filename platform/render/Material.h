#pragma once

#include "platform/core/Asset.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace pw {

// Named shader inputs. A material holds one set; a property block is another set that a renderer
// lays over its material for its own draws without copying the material.
class MaterialProperties {
public:
    using Property = std::variant<float, int, Vec4, Color, std::shared_ptr<Texture>>;

    void SetFloat(const std::string& name, float value) { _values[name] = value; }
    void SetInt(const std::string& name, int value) { _values[name] = value; }
    void SetVector(const std::string& name, const Vec4& value) { _values[name] = value; }
    void SetColor(const std::string& name, const Color& value) { _values[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) {
        _values[name] = std::move(value);
    }

    bool Has(const std::string& name) const { return _values.count(name) > 0; }
    // Reads a property of that kind; the fallback when it is missing or of another kind (an int
    // reads as a float and back).
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    int GetInt(const std::string& name, int fallback = 0) const;
    Vec4 GetVector(const std::string& name, const Vec4& fallback = Vec4(0.0f)) const;
    Color GetColor(const std::string& name, const Color& fallback = Color::White()) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    void Remove(const std::string& name) { _values.erase(name); }
    void Clear() { _values.clear(); }
    bool Empty() const { return _values.empty(); }
    const std::map<std::string, Property>& All() const { return _values; }
    // Same names with equal values (textures: the same texture).
    bool operator==(const MaterialProperties& other) const { return _values == other._values; }

private:
    std::map<std::string, Property> _values;
};

// A shader and the values of its properties. As a content file:
// {"type": "Material", "Shader": "shaders/Sketch.glsl", "Properties": {"_Speed": 2, "_Tint":
// "#ff8800", "_Offset": [0, 0, 1, 1], "_Ramp": "art/ramp.png"}}; a number is a float (an int when
// written as {"int": 3}), a "#" text a colour, another text a texture path, a list a vector.
class Material : public Asset {
    PW_TYPE(Material)
public:
    AssetRef<pw::Shader> Shader;
    Value Properties;

    static void Describe(TypeBuilder<Material>& t);
    void OnLoaded() override;

    static std::shared_ptr<Material> Create(std::shared_ptr<pw::Shader> shader);
    // A copy with the same shader and values, for one renderer to change alone.
    std::shared_ptr<Material> Copy() const;

    std::shared_ptr<pw::Shader> GetShader() const { return Shader.Shared(); }

    void SetFloat(const std::string& name, float value) { _props.SetFloat(name, value); }
    void SetInt(const std::string& name, int value) { _props.SetInt(name, value); }
    void SetVector(const std::string& name, const Vec4& value) { _props.SetVector(name, value); }
    void SetColor(const std::string& name, const Color& value) { _props.SetColor(name, value); }
    void SetTexture(const std::string& name, std::shared_ptr<pw::Texture> value) {
        _props.SetTexture(name, std::move(value));
    }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        return _props.GetFloat(name, fallback);
    }
    int GetInt(const std::string& name, int fallback = 0) const { return _props.GetInt(name, fallback); }
    Vec4 GetVector(const std::string& name, const Vec4& fallback = Vec4(0.0f)) const {
        return _props.GetVector(name, fallback);
    }
    Color GetColor(const std::string& name, const Color& fallback = Color::White()) const {
        return _props.GetColor(name, fallback);
    }
    std::shared_ptr<pw::Texture> GetTexture(const std::string& name) const { return _props.GetTexture(name); }
    bool HasProperty(const std::string& name) const { return _props.Has(name); }

    // The main texture (_MainTex) and its offset and scale, as _MainTex_ST.
    void SetMainTexture(std::shared_ptr<pw::Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    std::shared_ptr<pw::Texture> MainTexture() const { return GetTexture("_MainTex"); }
    Vec2 MainTextureOffset{0.0f};
    Vec2 MainTextureScale{1.0f};

    const MaterialProperties& Values() const { return _props; }
    MaterialProperties& Values() { return _props; }

private:
    MaterialProperties _props;
};

} // namespace pw
