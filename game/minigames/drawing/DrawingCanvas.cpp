/*
 * Turns pointer events into paint in a pixel buffer whose texture the UI image shows. A press
 * paints at once, while a drag only stores a segment that the next OnFrame paints, so of several
 * drags between two frames the last one counts. Each event point is first moved to the lipstick's
 * tip by TipPoint and then turned into a buffer pixel by CanvasPixel. OnFirstFrame makes the
 * buffer, and painting, clearing and saving check that it exists. DoDrawing is the gate the
 * lipstick game switches, and IsDrawing tells it back whether the current frame painted a stroke.
 */
#include "game/minigames/drawing/DrawingCanvas.h"

#include "game/minigames/drawing/LiptickGameHandler.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"

#include <cmath>
#include <filesystem>

namespace pw::game {

PW_COMPONENT(DrawingCanvas, Component)

void DrawingCanvas::Describe(TypeBuilder<DrawingCanvas>& t) {
    t.Field("imageCanvas", &DrawingCanvas::imageCanvas)
        .Field("eraseColor", &DrawingCanvas::eraseColor)
        .Field("LipstickColor", &DrawingCanvas::LipstickColor)
        .Field("LipstickSize", &DrawingCanvas::LipstickSize)
        .Field("LipstickRandomSize", &DrawingCanvas::LipstickRandomSize)
        .Field("DoDrawing", &DrawingCanvas::DoDrawing)
        .Field("IsDrawing", &DrawingCanvas::IsDrawing)
        .Field("DrawObject", &DrawingCanvas::DrawObject)
        .Field("DrawPositionTransform", &DrawingCanvas::DrawPositionTransform)
        .Field("OnSaved", &DrawingCanvas::OnSaved)
        .Field("OnSaveFailed", &DrawingCanvas::OnSaveFailed);
    t.Method("TogglePencilWithSize", &DrawingCanvas::TogglePencilWithSize)
        .Method("ToggleEraserWithSize", &DrawingCanvas::ToggleEraserWithSize)
        .Method("ToggleSticker", &DrawingCanvas::ToggleSticker)
        .Method("SetColor", &DrawingCanvas::SetColor)
        .Method("ClearCanvas", &DrawingCanvas::ClearCanvas)
        .Method("SaveToFile", &DrawingCanvas::SaveToFile)
        .Method("PointerDown", &DrawingCanvas::PointerDown)
        .Method("PointerDrag", &DrawingCanvas::PointerDrag)
        .Method("SetDoDrawing", &DrawingCanvas::SetDoDrawing)
        .Method("SetDrawPencil", &DrawingCanvas::SetDrawPencil);
}

bool DrawingCanvas::BrushSizeValid(int size, const char* operation) {
    if (size >= 1) {
        return true;
    }
    Log::Error("DrawingCanvas on '" + GetObject().Path() + "': " + operation + ": brush size " +
               std::to_string(size) + " is below 1; the size stays " + std::to_string(drawingSize));
    return false;
}

void DrawingCanvas::OnFirstFrame() {
    drawingColor = LipstickColor;
    // A refused LipstickSize leaves the built-in size 5.
    if (BrushSizeValid(LipstickSize, "LipstickSize")) {
        drawingSize = LipstickSize;
    }
    Image* image = imageCanvas.Get();
    UIRect* rect = image != nullptr ? image->Rect() : nullptr;
    if (rect == nullptr) {
        Log::Error("DrawingCanvas on '" + GetObject().Path() +
                   "': imageCanvas is not set (or has no UIRect); nothing can be drawn");
        return;
    }
    // The cast drops the fraction, so a rectangle 640.7 wide gives 640 columns, and one narrower
    // than 1 gives 0 and is refused below.
    int width = static_cast<int>(rect->Width());
    int height = static_cast<int>(rect->Height());
    if (width < 1 || height < 1) {
        Log::Error("DrawingCanvas on '" + GetObject().Path() +
                   "': imageCanvas has no size; nothing can be drawn");
        return;
    }
    textureDrawingAux = std::make_unique<TextureDrawingAux>(width, height, 1);
    // The counter is still 0 here, which sets the brush's extra radius to its middle value, 7.
    textureDrawingAux->SetRandomOffset(static_cast<float>(_drawingCounter));
    textureDrawingAux->Clear(eraseColor);
    image->SetSprite(Sprite::Create(textureDrawingAux->Texture(), Vec4(0.0f), {0.5f, 0.5f}, 100.0f));
}

// The mode changes even when the size is refused; the pencil then goes on with the old size.
void DrawingCanvas::TogglePencilWithSize(int size) {
    mode = Mode::Pencil;
    if (BrushSizeValid(size, "TogglePencilWithSize")) {
        drawingSize = size;
    }
}

void DrawingCanvas::ToggleEraserWithSize(int size) {
    mode = Mode::Eraser;
    if (BrushSizeValid(size, "ToggleEraserWithSize")) {
        drawingSize = size;
    }
}

// The texture is not looked at here; a missing or unreadable one is reported at the next press.
void DrawingCanvas::ToggleSticker(AssetRef<Texture> sticker) {
    mode = Mode::Sticker;
    stickerTexture = sticker.Shared();
}

void DrawingCanvas::SetColor(Color color) {
    drawingColor = color;
}

void DrawingCanvas::ClearCanvas() {
    if (textureDrawingAux) {
        textureDrawingAux->Clear(eraseColor);
    }
}

bool DrawingCanvas::SaveToFile() {
    bool saved = WritePicture();
    (saved ? OnSaved : OnSaveFailed).Raise();
    return saved;
}

bool DrawingCanvas::WritePicture() {
    if (!textureDrawingAux) {
        Log::Error("DrawingCanvas on '" + GetObject().Path() +
                   "': nothing to save before the canvas is ready");
        return false;
    }
    const std::string& folder = GetWorld().Options().DataDir;
    if (folder.empty()) {
        Log::Error("DrawingCanvas on '" + GetObject().Path() + "': the app has no data folder; " + FILENAME +
                   " is not saved");
        return false;
    }
    // The folder may have gone since the start (or never been made, by a caller of the world
    // other than the game's own start).
    std::error_code ec;
    // An error here is not read, because opening the file in the missing folder fails next and is
    // logged there.
    std::filesystem::create_directories(folder, ec);
    return textureDrawingAux->SaveToFile(folder, FILENAME);
}

bool DrawingCanvas::TipOffset(Vec2& offset) {
    LiptickGameHandler* handler = DrawObject.Get();
    Object* tip = DrawPositionTransform.Get();
    if (handler == nullptr || tip == nullptr) {
        // This runs for every pointer event that paints, so the missing reference is logged only
        // the first time.
        if (!_reportedTip) {
            Log::Error("DrawingCanvas on '" + GetObject().Path() +
                       "': " + (handler == nullptr ? "DrawObject" : "DrawPositionTransform") +
                       " is not set; pointer input does not paint");
            _reportedTip = true;
        }
        return false;
    }
    // GetOffsetPosition gives tip minus pointer; negated it is pointer minus tip. With the pointer
    // at (300, 200) and the tip at (320, 260) the offset is (-20, -60).
    offset = -handler->GetOffsetPosition(*tip);
    return true;
}

bool DrawingCanvas::CanvasPixel(const Vec2& screenPoint, Vec2& pixel) const {
    Image* image = imageCanvas.Get();
    UIRect* rect = image != nullptr ? image->Rect() : nullptr;
    Vec2 local{0.0f};
    if (rect == nullptr || !rect->ScreenPointToLocal(screenPoint, nullptr, local)) {
        return false;
    }
    // The local point counts from the pivot; adding the pivot's share of the size moves the origin
    // to the lower-left corner. For a 400 by 300 image with pivot (0.5, 0.5), local (-200, -150)
    // becomes (0, 0). The result is not limited to the image; the buffer clips what falls outside.
    pixel = local + Vec2(rect->Pivot().x * rect->Width(), rect->Pivot().y * rect->Height());
    return true;
}

bool DrawingCanvas::TipPoint(const Value& eventData, Vec2 delta, Vec2& screen) {
    if (!eventData.is_object() || !eventData.contains("Position") || !eventData["Position"].is_array() ||
        eventData["Position"].size() < 2) {
        Log::Error("DrawingCanvas on '" + GetObject().Path() + "': the pointer event has no Position");
        return false;
    }
    Vec2 offset{0.0f};
    if (!TipOffset(offset)) {
        return false;
    }
    Vec2 position{eventData["Position"][0].get<float>(), eventData["Position"][1].get<float>()};
    // Subtracting the offset puts the point on the tip: (300, 200) less (-20, -60) is (320, 260).
    // A drag also passes its delta to get the point before the move, so a delta of (10, 0) gives
    // (310, 260).
    screen = position - delta - offset;
    return true;
}

void DrawingCanvas::PointerDown(const Value& eventData) {
    if (!DoDrawing || !textureDrawingAux) {
        return;
    }
    Vec2 screen{0.0f};
    Vec2 p{0.0f};
    if (!TipPoint(eventData, Vec2(0.0f), screen) || !CanvasPixel(screen, p)) {
        return;
    }
    // Nearest integer, halves to the even neighbour.
    int x = static_cast<int>(std::nearbyint(p.x));
    int y = static_cast<int>(std::nearbyint(p.y));
    switch (mode) {
    case Mode::Eraser:
        // The last argument makes the eraser overwrite, so a translucent eraseColor replaces the
        // paint instead of tinting it.
        textureDrawingAux->DrawCircleFill(x, y, drawingSize, Color32::From(eraseColor), true);
        break;
    case Mode::Sticker:
        if (!stickerTexture) {
            Log::Error("Sticker texture not set!");
            return;
        }
        if (!stickerTexture->IsReadable()) {
            Log::Error("DrawingCanvas on '" + GetObject().Path() + "': the sticker " +
                       stickerTexture->Path() + " has no readable pixels");
            return;
        }
        // Centres the sticker on the point: one 64 pixels wide pressed at x = 100 covers columns
        // 68 to 131.
        textureDrawingAux->DrawTexture(x - stickerTexture->Width() / 2, y - stickerTexture->Height() / 2,
                                       *stickerTexture);
        break;
    case Mode::Pencil:
        textureDrawingAux->DrawCircleFill(x, y, drawingSize, Color32::From(drawingColor), false);
        break;
    }
}

void DrawingCanvas::PointerDrag(const Value& eventData) {
    // Stickers are placed by presses alone.
    if (!DoDrawing || mode == Mode::Sticker) {
        return;
    }
    drawPencil = true;
    Vec2 delta{0.0f};
    if (eventData.is_object() && eventData.contains("Delta") && eventData["Delta"].is_array() &&
        eventData["Delta"].size() >= 2) {
        delta = {eventData["Delta"][0].get<float>(), eventData["Delta"][1].get<float>()};
    }
    Vec2 current{0.0f};
    Vec2 previous{0.0f};
    Vec2 to{0.0f};
    Vec2 from{0.0f};
    // Both ends must convert before either is stored, so a segment never joins points of two
    // different drags.
    if (TipPoint(eventData, Vec2(0.0f), current) && TipPoint(eventData, delta, previous) &&
        CanvasPixel(current, to) && CanvasPixel(previous, from)) {
        pencilFrom = from;
        pencilTo = to;
    }
}

void DrawingCanvas::OnFrame() {
    if (drawPencil && DoDrawing && textureDrawingAux) {
        Color colour = mode == Mode::Eraser ? eraseColor : drawingColor;
        // Clearing the request lets a segment be painted once; a frame without a new drag then
        // reports IsDrawing as false.
        drawPencil = false;
        IsDrawing = true;
        // The count also drives the brush's slow change of width from one segment to the next.
        _drawingCounter += 1;
        textureDrawingAux->SetRandomOffset(static_cast<float>(_drawingCounter));
        textureDrawingAux->DrawPencil(pencilFrom, pencilTo, drawingSize, Color32::From(colour),
                                      mode == Mode::Eraser);
    } else {
        IsDrawing = false;
    }
}

} // namespace pw::game
