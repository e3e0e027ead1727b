#pragma once

#include <string>

namespace pw {

// The shaders that ship with the game, served under "builtin/<Name>.glsl" when the content folder
// has no file of that path: Default, Sketch and PanelBorder.
const char* BuiltinShaderSource(const std::string& path);
const char* BuiltinStandardVertex();
const char* BuiltinDefaultFragment();

} // namespace pw
