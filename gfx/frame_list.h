// The frame list: one frame's records as a partition of the screen, and its comparison with the
// previous frame.
//
// Every record the screen update gathers is clipped to the screen and inserted so that the list
// stays a set of disjoint rectangles ("groups"), each holding the stack of record pieces that
// cover exactly that rectangle, bottom first. A record landing on a group cuts the group down to
// the overlap (the rest of the group becomes up to four strip groups with copies of its pieces),
// goes on top of the overlap, and, when it hides everything below it, drops the pieces under it.
// The list always starts with a black fill of the whole screen, so every point of the screen lies
// in exactly one group and every group's bottom piece covers its rectangle completely; from then
// on the groups a record overlaps cover all of it, and one walk over the groups places it (until
// then, parts of a record that overlap nothing become groups of their own). A record's bytes are
// kept once per list, with a hash; its pieces in the groups refer to them.
//
// Two frames are compared group by group. What a group shows depends only on its pieces and on
// where their sources are anchored (source offset minus screen position), so a group of the new
// frame needs no drawing where a group of the previous frame with the same pieces and anchors lay;
// the usual case is the same group at the same place of the list. What is left of the group is
// drawn, every piece of it from the bottom one, and so is the whole group when one of its pieces
// carries the changed flag (new pixels behind the same picture address). Drawing from the bottom
// matters for averaged and blended pieces: drawn alone they would compose over last frame's result
// instead of over fresh pixels. Because groups are disjoint and each is complete in itself, the
// screen after the update equals a full redraw of the list, whatever was skipped.
//
// A piece is opaque (drops what lies under it) only when it certainly writes every pixel of its
// rectangle at the list's depth: plain fills, gradients, and copies of true-colour pictures, scaled
// or not, without transparency or effect, and each only where the pixel family has a routine for it
// at that depth (an 8-bit screen has none for gradients and true colour, so there they hide
// nothing). A scaled copy writes nothing beyond its target size, so its rectangle is cut to that
// size when it is inserted. Everything else keeps the stack below it; that costs drawing, never
// correctness.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/draw_internal.h"
#include "gfx/draw_record.h"

namespace dh {

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const FrameRect&) const = default;
};
FrameRect FrameRectIntersect(const FrameRect& a, const FrameRect& b);

// One record of the frame as the list keeps it: its bytes once, however many groups it was cut
// into, and a hash of them, so that comparing two pieces costs one number before any bytes.
struct FrameRecord {
    std::array<uint8_t, kRecMaxLength> bytes{};  // the record, its changed flag cleared
    uint8_t length = 0;                          // the record's own length byte
    uint8_t copied = 0;                          // bytes kept (the code's length)
    uint64_t hash = 0;                           // of bytes, length and copied
    // Where the record lies on the screen, cut to it, and its source offsets there: what a full
    // redraw draws, record after record.
    FrameRect rect;
    uint32_t sx = 0, sy = 0;
    bool SameAs(const FrameRecord& other) const;
};

// A record's share of one group: which record, and its source offsets for the group's rectangle.
struct FramePiece {
    uint32_t record = 0;  // index into the list's records
    uint32_t sx = 0, sy = 0;
    bool changed = false;
};

struct FrameGroup {
    FrameRect rect;
    std::vector<FramePiece> pieces;
    // What the group shows, hashed; set when the list is drawn, read by the next frame's compare.
    mutable uint64_t signature = 0;
};

class FrameList {
  public:
    // Empties the list for a screen of this size and depth (the "grid"), keeping its storage.
    void Start(int width, int height, uint32_t depth);
    // Inserts one record (at least its code's length, taken as DrawRecordTake leaves it; frames are
    // split into fills first) at
    // (x, y, w, h) in screen coordinates with source offsets (sx, sy). The part outside the screen
    // is cut away as drawing would cut it.
    void Insert(const uint8_t* record, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t sx,
                uint32_t sy, bool changed);

    uint32_t Depth() const { return depth_; }
    bool SameGrid(const FrameList& other) const {
        return width_ == other.width_ && height_ == other.height_ && depth_ == other.depth_;
    }
    size_t GroupCount() const { return used_; }
    const FrameGroup& Group(size_t i) const { return groups_[i]; }
    const FrameRecord& Record(const FramePiece& piece) const { return records_[piece.record]; }
    // The records in the order they were inserted.
    size_t RecordCount() const { return recordsUsed_; }
    const FrameRecord& RecordAt(size_t i) const { return records_[i]; }

  private:
    void InsertPiece(const FramePiece& piece, const FrameRect& rect, bool opaque);
    size_t GroupAdd(const FrameRect& rect);
    void StripsAdd(size_t from, const FrameRect& inner);
    // Group j shrinks to `inner`, the part of it a new record covers (the rest split off as
    // strips); the record's piece, reading its source from (sx, sy), goes on top, alone when it
    // is opaque.
    void GroupCover(size_t j, const FrameRect& inner, const FramePiece& piece, uint32_t sx,
                    uint32_t sy, bool opaque);

    struct Work {
        FrameRect r;
        uint32_t sx, sy;
        size_t start;
    };
    std::vector<FrameGroup> groups_;
    std::vector<FrameRecord> records_;  // the frame's records, in insertion order
    size_t recordsUsed_ = 0;
    bool covered_ = false;  // the groups cover the whole screen (a first record covered it)
    // The groups' rectangles again, packed for the walk that looks for overlaps: left, top and
    // the negated right and bottom edges, so that one comparison of four lanes with a query tells
    // whether they overlap (BoundsQuery in frame_list.cpp).
    struct alignas(16) Bounds {
        int32_t lane[4];
    };
    std::vector<Bounds> rects_;
    std::vector<Work> work_;  // pieces of the record being inserted, still to place
    size_t used_ = 0;
    int width_ = 0, height_ = 0;
    uint32_t depth_ = 0;
};

// What one comparison drew.
struct FrameDrawCount {
    size_t groups = 0;
    size_t pieces = 0;
};

// How much of a frame FrameListDrawChanges draws, and how much of that it names as new.
enum class FrameRedraw : uint8_t {
    Changes,         // the groups that differ from the previous frame, named as drawn
    AllShowChanges,  // every group, but only the parts that differ are named
    All,             // every group, every one named
};

// Draws the groups of `now` that `how` asks for (every group when the grids differ) and appends
// to `shown` every rectangle whose pixels may differ from those `before` left on the target. With
// AllShowChanges a group that shows the same as before is drawn over with the same pixels and not
// named, so only what really changed needs to reach the display. A whole frame is drawn record
// after record, as the list was built, each over the bounds of the groups it still shows in (a
// record hidden everywhere is left out, a card covered but for its top edge draws that edge): a
// few large copies cost less than the same pixels drawn group by group.
FrameDrawCount FrameListDrawChanges(const FrameList& now, const FrameList& before, FrameRedraw how,
                                    const DrawTarget& target, std::vector<FrameRect>& shown);
// Draws every piece of `list` that meets `clip`, cut to it: the screen under `clip` as the frame
// has it.
void FrameListDrawRect(const FrameList& list, const FrameRect& clip, const DrawTarget& target);

}  // namespace dh
