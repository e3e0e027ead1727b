/*
 * Turns the text of a .glsl asset into a Shader holding a vertex and a fragment source. The
 * registered loader reads the file or falls back to a built-in program, and FromSource sorts the
 * lines into the two stages and fills in a blank one. Nothing is compiled here; the destructor
 * only queues an existing GPU program for deletion, together with the generation it belongs to.
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/GpuDevice.h"

#include <sstream>

namespace pw {

PW_ASSET(Shader, Asset)

namespace {

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool g_glslLoader = [] {
    AssetDb::RegisterLoader(".glsl", [](AssetDb& db, const std::string& path) -> std::shared_ptr<Asset> {
        std::string text;
        // A file that can be read wins over a built-in program of the same path.
        if (ReadTextFile(db.FullPath(path), text)) {
            return Shader::FromSource(text, path);
        }
        if (const char* builtin = BuiltinShaderSource(path)) {
            return Shader::FromSource(builtin, path);
        }
        Log::Error("Shader: cannot open " + path);
        return nullptr;
    });
    return true;
}();

} // namespace

Shader::~Shader() {
    if (GpuProgram != 0) {
        GpuDevice::QueueDelete(0, 0, GpuProgram, GpuGeneration);
    }
}

std::shared_ptr<Shader> Shader::FromSource(const std::string& text, const std::string& name) {
    auto shader = std::make_shared<Shader>();
    shader->_name = name;
    // Lines before the first #stage line land in the fragment stage.
    std::string* stage = &shader->_fragment;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#stage", 0) == 0) {
            if (line.find("vertex") != std::string::npos) {
                stage = &shader->_vertex;
            } else if (line.find("fragment") != std::string::npos) {
                stage = &shader->_fragment;
            } else {
                // The bad line is dropped and the lines after it still go to the stage that was
                // current.
                Log::Error("Shader " + name + ": unknown stage line \"" + line + "\"");
            }
            continue;
        }
        if (line.rfind("#vertex-inputs", 0) == 0) {
            // Written once for every program, so a change to the vertex layout reaches them all.
            *stage += BuiltinVertexInputs();
            continue;
        }
        *stage += line;
        *stage += '\n';
    }
    // A stage of nothing but blanks and line ends counts as missing.
    if (shader->_vertex.find_first_not_of(" \t\r\n") == std::string::npos) {
        shader->_vertex = StandardVertex();
    }
    if (shader->_fragment.find_first_not_of(" \t\r\n") == std::string::npos) {
        Log::Error("Shader " + name + ": no fragment stage; drawing with the default one");
        shader->_fragment = DefaultFragment();
    }
    return shader;
}

const char* Shader::StandardVertex() {
    return BuiltinStandardVertex();
}
const char* Shader::DefaultFragment() {
    return BuiltinDefaultFragment();
}

std::shared_ptr<Shader> Shader::Default() {
    // Built on the first call and shared by later ones.
    static const std::shared_ptr<Shader> shader = FromSource(BuiltinDefaultProgram(), "builtin/Default.glsl");
    return shader;
}

} // namespace pw
