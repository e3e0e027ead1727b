/*
 * Renders one art file of the content to a PNG, without a window. The parser makes sure that an
 * art file and an output path were given; DrawArt then loads the art through a headless World,
 * copies the wanted part of its texture into plain RGBA rows, passes them through FitToSquare when
 * a size was asked for, and encodes the result. Failures to load or write are told on standard
 * error and give exit code 1.
 */
#include "app/DrawArt.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ShapeSprite.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace pw::app {

bool ParseDrawArtOptions(const std::vector<std::string>& args, DrawArtOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--content" || a == "--out" || a == "--size") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--size") {
                char* end = nullptr;
                long size = std::strtol(v.c_str(), &end, 10);
                // The range is checked while the value is still a long, so the cast to int below
                // cannot lose anything. 0 is refused; the picture's own size is kept by leaving
                // the option out.
                if (end == v.c_str() || *end != '\0' || size < 1 || size > 4096) {
                    error = "--size takes a whole number of pixels from 1 to 4096";
                    return false;
                }
                out.Size = static_cast<int>(size);
            } else {
                (a == "--content" ? out.Content : out.Out) = v;
            }
        } else if (!a.starts_with("--") && out.File.empty()) {
            // Only the first bare argument is the art file. With File already set, a second one
            // falls through to the unknown argument error.
            out.File = a;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    // Checked after the loop because the file and --out may come in either order.
    if (out.File.empty() || out.Out.empty()) {
        error = "art takes an art file and --out PNG";
        return false;
    }
    return true;
}

// rgba must hold width * height * 4 bytes, with both sides above 0. The longer side fills the
// square: 200x100 into 50 gives a scale of 0.25, a drawn area of 50x25, left 0 and top 12.5.
std::vector<unsigned char> FitToSquare(const std::vector<unsigned char>& rgba, int width, int height,
                                       int size) {
    // Starts all zero, so output pixels skipped below stay clear.
    std::vector<unsigned char> out(static_cast<std::size_t>(size) * size * 4, 0);
    const double scale = static_cast<double>(size) / std::max(width, height);
    const double drawnW = width * scale;
    const double drawnH = height * scale;
    const double left = (size - drawnW) / 2.0;
    const double top = (size - drawnH) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The source rectangle under this output pixel.
            const double sx0 = std::clamp((x - left) / scale, 0.0, static_cast<double>(width));
            const double sx1 = std::clamp((x + 1 - left) / scale, 0.0, static_cast<double>(width));
            const double sy0 = std::clamp((y - top) / scale, 0.0, static_cast<double>(height));
            const double sy1 = std::clamp((y + 1 - top) / scale, 0.0, static_cast<double>(height));
            // Clamping squeezes a pixel outside the picture to an empty rectangle. In the 200x100
            // example, row 0 gets sy0 = sy1 = 0 and is skipped.
            if (sx1 <= sx0 || sy1 <= sy0) {
                continue;
            }
            double sum[4] = {0.0, 0.0, 0.0, 0.0};
            for (int py = static_cast<int>(sy0); py < height && py < sy1; ++py) {
                // The part of source row py that lies inside the rectangle. From 1.5 to 3, row 1
                // counts 0.5 and row 2 counts 1.
                const double h = std::min<double>(py + 1, sy1) - std::max<double>(py, sy0);
                for (int px = static_cast<int>(sx0); px < width && px < sx1; ++px) {
                    const double w = (std::min<double>(px + 1, sx1) - std::max<double>(px, sx0)) * h;
                    const unsigned char* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                    // Colour is weighted by alpha as well as by area, so the hidden colour of a
                    // clear pixel adds nothing.
                    const double alpha = p[3] / 255.0 * w;
                    sum[0] += p[0] * alpha;
                    sum[1] += p[1] * alpha;
                    sum[2] += p[2] * alpha;
                    sum[3] += alpha;
                }
            }
            // The area of a whole output pixel in source pixels, not just the part on the picture,
            // so edges fade. In the example, row 12 covers 2 of its 4 source rows: opaque art
            // gives 8 / 16 * 255 = 127.5, stored as 128.
            const double area = 1.0 / (scale * scale);
            unsigned char* o = &out[(static_cast<std::size_t>(y) * size + x) * 4];
            // Dividing by the summed alpha gives back plain, unweighted colour; a wholly clear
            // pixel would divide by zero and keeps its zeros.
            if (sum[3] > 0.0) {
                for (int c = 0; c < 3; ++c) {
                    o[c] = static_cast<unsigned char>(std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)));
                }
            }
            o[3] = static_cast<unsigned char>(std::lround(std::clamp(sum[3] / area * 255.0, 0.0, 255.0)));
        }
    }
    return out;
}

int DrawArt(const DrawArtOptions& options) {
    WorldOptions wo;
    wo.ContentDir = options.Content;
    wo.Headless = true;
    World world(wo);
    std::shared_ptr<Asset> asset = world.Assets().Load(options.File, nullptr);
    std::shared_ptr<Texture> texture = std::dynamic_pointer_cast<Texture>(asset);
    // A width or height of 0 stands for the texture's full side, which is what a plain texture
    // gets.
    Vec4 rect{0.0f};
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(asset)) {
        texture = sprite->GetTexture();
        rect = sprite->Rect;
    }
    // A failed load ends up here too, since casting a null pointer gives null.
    if (!texture || !texture->IsReadable()) {
        std::fprintf(stderr, "panelworks art: %s/%s is not a picture that can be drawn (see the log)\n",
                     options.Content.c_str(), options.File.c_str());
        return 1;
    }
    // The sprite's rectangle of its texture, as RGBA rows.
    const int x0 = rect.z > 0.0f ? static_cast<int>(rect.x) : 0;
    const int y0 = rect.w > 0.0f ? static_cast<int>(rect.y) : 0;
    // Clipped to the texture: with x at 80 and a width of 50 in a texture 100 wide, 20 columns
    // remain.
    const int width =
        rect.z > 0.0f ? std::min(static_cast<int>(rect.z), texture->Width() - x0) : texture->Width();
    const int height =
        rect.w > 0.0f ? std::min(static_cast<int>(rect.w), texture->Height() - y0) : texture->Height();
    const std::vector<std::uint8_t>& pixels = texture->Pixels();
    const int channels = texture->BytesPerPixel();
    // A rectangle starting beyond the texture gives a negative side; it counts as 0 here so that
    // the unsigned size does not wrap.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The source steps by the texture's full width, the copy by the cut width.
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y0 + y) * texture->Width() + x0 + x) * channels];
            unsigned char* o = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o[3] = channels == 4 ? p[3] : 255;
        }
    }
    int outW = width;
    int outH = height;
    if (options.Size > 0) {
        rgba = FitToSquare(rgba, width, height, options.Size);
        outW = outH = options.Size;
    }
    std::vector<std::uint8_t> png = Texture::EncodePngPixels(rgba.data(), outW, outH, 4);
    std::ofstream file(options.Out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closed before the test below, so that an error in flushing the last bytes still shows in the
    // stream's state.
    file.close();
    if (png.empty() || !file) {
        std::fprintf(stderr, "panelworks art: cannot write %s\n", options.Out.c_str());
        return 1;
    }
    return 0;
}

} // namespace pw::app
