// The cursor table, the selection and the animation step.
#include "gfx/cursor.h"

#include "gfx/image_animation.h"
#include "gfx/image_load.h"

namespace dh {

namespace {

// The position in this table is the shape number. The x and y rules centre ResizeX horizontally
// and ResizeY vertically when their files give no hot spot.
const std::array<CursorRule, kCursorShapes> kTable = {{
    {"System\\Mouse.TGA", 0, 0},
    {"System\\ResizeX.ANI", kCursorCentred, 0},
    {"System\\ResizeY.ANI", 0, kCursorCentred},
    {"System\\ResXY1.ANI", 0, 0},
    {"System\\ResXY2.ANI", 0, 0},
    {"System\\Move.ANI", 0, 0},
    {"System\\Help.CUR", 0, 0},
    {"System\\Wait.ANI", 0, 0},
    {"System\\Busy.CUR", 0, 0},
    {"System\\NoMove.CUR", 0, 0},
    {"System\\Cross.CUR", 0, 0},
    {"System\\Text.CUR", 0, 0},
    {"System\\Pencil.CUR", 0, 0},
    {"System\\Mouse7.TGA", 0, 0},
}};

struct Shape {
    Image picture;
    int32_t offsetX = 0, offsetY = 0;
};

struct CursorState {
    std::array<Shape, kCursorShapes> shapes;
    CursorSelection selected;
    uint32_t time = 0;  // of the selected animation's current frame
};

// One state shared by all cursor calls, created on first use.
CursorState& State() {
    static CursorState state;
    return state;
}

// A hot spot wins over the rule; a 32-wide ResizeX with no hot spot gets -16. A hot spot of 0
// cannot be told from none.
int32_t OffsetFor(uint16_t hot, uint16_t size, int32_t rule) {
    if (hot != 0) return -static_cast<int32_t>(hot);
    if (rule == kCursorCentred) return -static_cast<int32_t>(size / 2);
    return 0;
}

void Select(ImageView picture, int32_t x, int32_t y) {
    CursorState& s = State();
    // The clock is reset only when a different picture object is selected, so selecting the same
    // shape again on every frame keeps its animation running.
    if (picture.Object() != s.selected.picture.Object()) s.time = 0;
    s.selected = {picture, x, y};
}

// Animations whose frames were all decoded at load time lie one after another behind the
// extended header; showing a frame points the object's pixels (and palette) at its copy.
bool FrameShow(ImageView image, uint32_t frame) {
    // Frame k lies at the header size plus k times the frame size, and its palette (at 8 bits or
    // fewer) follows its pixels; e.g. a 32x32 8-bit frame with 32-byte rows has 1024 pixel bytes
    // before its palette.
    const uint32_t pixelBytes = image.RowSize() * image.Height();
    const uint32_t frameBytes = pixelBytes + (image.Bits() <= 8 ? kImagePaletteSize : 0);
    const uint32_t at = kAnimationHeaderSize + frame * frameBytes;
    image.SetPixelOffset(at);
    image.SetPaletteOffset(image.Bits() <= 8 ? at + pixelBytes : 0);
    image.Set32(30, frame);
    return true;
}

bool AllFramesDecoded(ImageView image) {
    return (image.Flags() & kImageFlagAnimation) != 0 &&
           (image.Get32(46) != 0 || image.Get32(50) != 0);
}

}  // namespace

const std::array<CursorRule, kCursorShapes>& CursorTable() {
    return kTable;
}

bool CursorShapeInstall(uint32_t number, Image picture) {
    if (number >= kCursorShapes) return false;
    Shape& shape = State().shapes[number];
    if (picture) {
        ImageView v = picture.View();
        shape.offsetX = OffsetFor(v.HotX(), v.Width(), kTable[number].x);
        shape.offsetY = OffsetFor(v.HotY(), v.Height(), kTable[number].y);
    }
    // The selection is cleared if it shows the old picture, so it does not keep a view of a
    // picture that is being replaced.
    if (State().selected.picture.Object() == shape.picture.Object() && shape.picture) {
        State().selected = {};
    }
    shape.picture = std::move(picture);
    return true;
}

void CursorsLoad() {
    for (uint32_t i = 0; i < kCursorShapes; ++i) {
        // A file that fails to load installs an empty picture, so later selects of that shape
        // return false.
        CursorShapeInstall(i, ImageLoad(kTable[i].file, kImageLoadAllFrames));
    }
    CursorShapeSelect(0);
}

void CursorsUnload() {
    CursorState& s = State();
    s.selected = {};
    s.time = 0;
    for (Shape& shape : s.shapes)
        shape = Shape();
}

bool CursorShapeSelect(uint32_t number) {
    if (number >= kCursorShapes) return false;
    const Shape& shape = State().shapes[number];
    if (!shape.picture) return false;
    Select(shape.picture.View(), shape.offsetX, shape.offsetY);
    return true;
}

bool CursorPictureSelect(uintptr_t value) {
    // Values 14 to 255 reach CursorShapeSelect and fail there.
    if (value < 256) return CursorShapeSelect(static_cast<uint32_t>(value));
    ImageView picture(reinterpret_cast<uint8_t*>(value));
    // Unlike installed shapes, the hot spot fields are used as the offset as they stand, not
    // negated.
    Select(picture, picture.HotX(), picture.HotY());
    return true;
}

CursorSelection CursorSelected() {
    return State().selected;
}

bool CursorAnimate(uint32_t ticks) {
    CursorState& s = State();
    ImageView picture = s.selected.picture;
    if (!picture || !AllFramesDecoded(picture)) return false;
    const uint32_t frames = ImageAnimationFrameCount(picture);
    const uint32_t duration = ImageAnimationDuration(picture);
    if (frames < 2 || duration == 0) return false;
    s.time += ticks * 3;
    // Taken modulo frames in case the stored frame number is out of range.
    const uint32_t before = ImageAnimationFrame(picture) % frames;
    // Example: duration 100, time 90 and 5 ticks make 105, so one step with 5 left over; frame 3
    // of 4 then wraps to 0. Steps that are a multiple of the frame count land on the same frame
    // and return false.
    const uint32_t steps = s.time / duration;
    s.time %= duration;
    // Widened to 64 bits so that before plus steps cannot overflow.
    const uint32_t frame = static_cast<uint32_t>((before + static_cast<uint64_t>(steps)) % frames);
    if (frame == before) return false;
    return FrameShow(picture, frame);
}

}  // namespace dh
