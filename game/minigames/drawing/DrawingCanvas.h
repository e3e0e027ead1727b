#pragma once

#include "game/minigames/drawing/TextureDrawingAux.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace pw::game {

class LiptickGameHandler;

// A UI image whose picture is a TextureDrawingAux buffer that pointer input paints into: a
// pencil (strokes of joined disks), an eraser and stickers. Designers bind PointerDown and
// PointerDrag to the pointer-down and drag entries of an EventTrigger on the image. Painting
// follows the lipstick's tip, not the pointer: every pointer point is moved by the offset between
// the pointer and the tip (DrawPositionTransform) on screen when it was pressed.
//
// The buffer is made on the first frame at the image rectangle's size (one pixel a canvas unit).
// Drag events only request a segment; each frame paints at most the latest one.
class DrawingCanvas : public Component {
    PW_TYPE(DrawingCanvas)
public:
    enum class Mode { Pencil = 0, Eraser = 1, Sticker = 2 };
    static constexpr const char* FILENAME = "Lipstick.png";

    // Shows the canvas; its rectangle gives the canvas size in pixels.
    Ref<Image> imageCanvas;
    // Background and eraser colour; default white.
    Color eraseColor = Color::White();
    // Brush colour and size taken at start; defaults (0, 0, 0, 0) and 8.
    Color LipstickColor{0.0f, 0.0f, 0.0f, 0.0f};
    int LipstickSize = 8;
    // Not read; default 10.
    int LipstickRandomSize = 10;
    // Pointer input paints; default true.
    bool DoDrawing = true;
    // A stroke was painted in the current frame (read by the lipstick game).
    bool IsDrawing = false;
    // Find the lipstick's tip on screen; both must be set for pointer input to paint.
    Ref<LiptickGameHandler> DrawObject;
    Ref<Object> DrawPositionTransform;
    // Raised by SaveToFile once the picture is on disk, and when it could not be saved (after
    // the logged error), so the story tells the player only what really happened.
    DesignerEvent OnSaved;
    DesignerEvent OnSaveFailed;

    static void Describe(TypeBuilder<DrawingCanvas>& t);

    void TogglePencilWithSize(int size);
    void ToggleEraserWithSize(int size);
    void ToggleSticker(AssetRef<Texture> sticker);
    void SetColor(Color color);
    void ClearCanvas();
    // Saves the picture as FILENAME in the app's persistent data folder (made if it is missing),
    // then raises OnSaved; false after a logged error (the old file, if any, is kept), then
    // raises OnSaveFailed.
    bool SaveToFile();
    // A dab at the pointer (less the tip offset); eventData is the event trigger's pointer event.
    void PointerDown(const Value& eventData);
    // Requests the segment from the previous to the current pointer point.
    void PointerDrag(const Value& eventData);
    void SetDoDrawing(bool state) { DoDrawing = state; }
    void SetDrawPencil() { drawPencil = true; }

    // The canvas pixel (0, 0 the lower-left corner) under a screen point; false when the point
    // does not map onto the image's plane.
    bool CanvasPixel(const Vec2& screenPoint, Vec2& pixel) const;
    // Pointer screen position minus the tip's screen position; false when the tip is not set.
    bool TipOffset(Vec2& offset);

    TextureDrawingAux* Buffer() const { return textureDrawingAux.get(); }
    Mode CurrentMode() const { return mode; }
    int DrawingSize() const { return drawingSize; }
    Color DrawingColor() const { return drawingColor; }
    int SegmentsDrawn() const { return _drawingCounter; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool WritePicture();
    bool BrushSizeValid(int size, const char* operation);
    // The pointer point of an event (its "Position"), less the tip offset.
    bool TipPoint(const Value& eventData, Vec2 delta, Vec2& screen);

    std::unique_ptr<TextureDrawingAux> textureDrawingAux;
    Mode mode = Mode::Pencil;
    int drawingSize = 5;
    Color drawingColor = Color::Black();
    Vec2 pencilFrom{0.0f};
    Vec2 pencilTo{0.0f};
    bool drawPencil = false;
    std::shared_ptr<Texture> stickerTexture;
    int _drawingCounter = 0;
    bool _reportedTip = false;
};

} // namespace pw::game
