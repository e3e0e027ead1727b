// The painting game's saved drawing ("Lipstick.png"), read back into a canvas the way the drawing
// game's buffer reads it (a PNG of exactly the canvas's size), then saved and read once more.
#include "FuzzSupport.h"

#include "game/minigames/drawing/TextureDrawingAux.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    const std::string folder = pw::fuzz::Folder() + "/drawing";
    pw::fuzz::Write(folder + "/Lipstick.png", data, size);
    pw::game::TextureDrawingAux canvas(24, 16, 1);
    if (!canvas.LoadFromFile(folder, "Lipstick.png")) {
        return 0;
    }
    // A drawing that was read saves and reads back pixel for pixel.
    if (!canvas.SaveToFile(folder, "Lipstick.png")) {
        __builtin_trap();
    }
    pw::game::TextureDrawingAux again(24, 16, 1);
    again.Clear(pw::Color::Black());
    if (!again.LoadFromFile(folder, "Lipstick.png") || again.pixels != canvas.pixels) {
        __builtin_trap();
    }
    return 0;
}
