#pragma once

#include <string>

namespace pw {

// The shader that ships inside the game, served as "builtin/Default.glsl" when the content folder
// has no file of that path; the others (the sketch look, the panel border) are content files.
const char* BuiltinShaderSource(const std::string& path);
const char* BuiltinStandardVertex();
// The opening of every vertex stage (version, vertex layout, uViewProj, _MainTex_ST), which a
// program's "#vertex-inputs" line stands for.
const char* BuiltinVertexInputs();
// The fragment stage that stands in for a missing one: texture times tint times _Color.
const char* BuiltinDefaultFragment();
// Both stages of builtin/Default.glsl, the program of items without a material: draws as the
// standard vertex stage with BuiltinDefaultFragment does.
const char* BuiltinDefaultProgram();

} // namespace pw
