#pragma once

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace pw::game {

// A one-pixel-high ramp of width pixels, linear colour data with the given sampling settings:
// pixel i holds colourAt(i / width), so the last pixel samples (width - 1) / width, never 1.
// Uploaded at the next draw; with dropCpuCopy its pixels are freed once uploaded.
std::shared_ptr<Texture> MakeRampTexture(int width, WrapMode wrap, FilterMode filter, int anisoLevel,
                                         const std::function<Color(float)>& colourAt, bool dropCpuCopy);

// Whether a material has a property of that name: a value of its own, or a uniform its shader
// declares.
bool MaterialHasProperty(const Material& material, const std::string& name);

} // namespace pw::game
