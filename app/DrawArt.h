#pragma once

#include <string>
#include <vector>

namespace pw::app {

struct DrawArtOptions {
    std::string Content = "content";
    // The art file, relative to the content folder (art/girl.json).
    std::string File;
    std::string Out;
    // Scale the picture to fit a clear square of this many pixels a side; 0 keeps its size.
    int Size = 0;
};

bool ParseDrawArtOptions(const std::vector<std::string>& args, DrawArtOptions& out, std::string& error);

// Draws a picture of the content (a shape sprite, a shape texture or a PNG) to a PNG file, as the
// game draws it: used for the desktop icons, and for a look at one piece of art.
int DrawArt(const DrawArtOptions& options);

// Scales RGBA pixels down (or up) to fit size x size, centred on a clear square; an output pixel
// averages the source pixels it covers, weighted by their alpha so that clear edges do not darken.
std::vector<unsigned char> FitToSquare(const std::vector<unsigned char>& rgba, int width, int height,
                                       int size);

} // namespace pw::app
