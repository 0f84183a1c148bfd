// Building the partition and comparing two frames.
#include "gfx/frame_list.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dh {

namespace {

// Whether the piece writes every pixel of its rectangle whatever lies under it, at the depth the
// frame is drawn at. Only plain copies (scaled or not) without transparency qualify, and only where
// the family has a routine for them at that depth: on an 8-bit screen a gradient or a true-colour
// picture draws nothing, and must not hide what lies beneath it.
bool Opaque(const uint8_t* b, uint16_t code, uint32_t depth) {
    const uint16_t flags = RecGet16(b, kRecFlags);
    if ((flags & kDrawTransparent) != 0 || (flags >> 2 & 15) != 0) return false;
    switch (code) {
        case kDrawFill:
            return PixelFillExists(depth, 0);
        case kDrawFillPalette:
            // At 8 bits the index itself is written; above, the palette must be there to read.
            return PixelFillExists(depth, 0) &&
                   (depth == 8 || RecGetPtr<const uint8_t>(b, 23) != nullptr);
        case kDrawGradient:
            return RecGet16(b, 17) != 0 && PixelGradientExists(depth, 0);
        case kDrawImage: {
            ImageView image(RecGetPtr<uint8_t>(b, 17));
            if (!image || image.Width() == 0 || image.Height() == 0) return false;
            // Palette pictures are left out: one without a palette of its own may find none.
            const uint8_t bits = image.Depth();
            if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
            return PixelMemberExists(depth, PixelOp::Copy, PixelFormatFromDepth(image.Depth()), 0,
                                     false);
        }
        case kDrawScaled:
        case kDrawScaledExtra: {
            // Insert has cut the rectangle to the target size, so every pixel of it is written.
            const uint16_t format = RecGet16(b, 25);
            if (RecGetPtr<const uint8_t>(b, 17) == nullptr ||
                (format != 14 && format != 15 && format != 23 && format != 31) ||
                RecGet16(b, 27) == 0 || RecGet16(b, 29) == 0) {
                return false;
            }
            return PixelMemberExists(depth, PixelOp::Scaled, PixelFormatFromField(format), 0,
                                     false);
        }
        case kDrawPixels: {
            const uint16_t format = RecGet16(b, 25);
            if (RecGetPtr<const uint8_t>(b, 17) == nullptr ||
                (format != 14 && format != 15 && format != 23 && format != 31)) {
                return false;
            }
            return PixelMemberExists(depth, PixelOp::Copy, PixelFormatFromField(format), 0, false);
        }
        default:
            return false;
    }
}

// The parts of `outer` outside `inner` (which lies inside it): left, right, top, bottom.
std::array<FrameRect, 4> Strips(const FrameRect& outer, const FrameRect& inner) {
    return {{
        {outer.x, outer.y, inner.x - outer.x, outer.h},
        {inner.x + inner.w, outer.y, outer.x + outer.w - inner.x - inner.w, outer.h},
        {inner.x, outer.y, inner.w, inner.y - outer.y},
        {inner.x, inner.y + inner.h, inner.w, outer.y + outer.h - inner.y - inner.h},
    }};
}

// A group's rectangle as the walk keeps it: x0, y0, -x1, -y1.
void BoundsSet(int32_t (&lane)[4], const FrameRect& r) {
    lane[0] = r.x;
    lane[1] = r.y;
    lane[2] = -(r.x + r.w);
    lane[3] = -(r.y + r.h);
}

// What a group's bounds are compared with: x1, y1, -x0, -y0 of the rectangle looked for. The two
// overlap when every lane of the group's bounds is less than the query's (x0 < qx1, y0 < qy1,
// x1 > qx0, y1 > qy0).
struct BoundsQuery {
    alignas(16) int32_t lane[4];
    explicit BoundsQuery(const FrameRect& r) : lane{r.x + r.w, r.y + r.h, -r.x, -r.y} {}
    bool Overlaps(const int32_t* g) const {
#if defined(__SSE2__)
        const __m128i less =
            _mm_cmplt_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(g)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(lane)));
        return _mm_movemask_epi8(less) == 0xFFFF;
#else
        return g[0] < lane[0] && g[1] < lane[1] && g[2] < lane[2] && g[3] < lane[3];
#endif
    }
};

// One step of the hash that records and group signatures are made with.
void HashMix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

void PieceDraw(const FrameRecord& record, const FrameRect& rect, uint32_t sx, uint32_t sy,
               const DrawTarget& target) {
    ClippedRecord r;
    r.bytes = record.bytes.data();
    r.code = RecGet16(r.bytes, kRecCode);
    r.flags = RecGet16(r.bytes, kRecFlags);
    r.x = rect.x;
    r.y = rect.y;
    r.w = rect.w;
    r.h = rect.h;
    r.sx = sx;
    r.sy = sy;
    DrawRecordExecute(r, target);
}

}  // namespace

FrameRect FrameRectIntersect(const FrameRect& a, const FrameRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool FrameRecord::SameAs(const FrameRecord& o) const {
    return hash == o.hash && length == o.length && copied == o.copied &&
           std::memcmp(bytes.data(), o.bytes.data(), copied) == 0;
}

void FrameList::Start(int width, int height, uint32_t depth) {
    width_ = width;
    height_ = height;
    depth_ = depth;
    used_ = 0;
    recordsUsed_ = 0;
    covered_ = false;
}

size_t FrameList::GroupAdd(const FrameRect& rect) {
    if (used_ == groups_.size()) groups_.emplace_back();
    if (used_ == rects_.size()) rects_.emplace_back();
    FrameGroup& g = groups_[used_];
    g.rect = rect;
    BoundsSet(rects_[used_].lane, rect);
    g.pieces.clear();
    return used_++;
}

void FrameList::StripsAdd(size_t from, const FrameRect& inner) {
    for (const FrameRect& s : Strips(groups_[from].rect, inner)) {
        if (s.Empty()) continue;
        const size_t k = GroupAdd(s);
        const FrameGroup& g = groups_[from];
        FrameGroup& strip = groups_[k];
        strip.pieces.assign(g.pieces.begin(), g.pieces.end());
        for (FramePiece& q : strip.pieces) {
            q.sx += static_cast<uint32_t>(s.x - g.rect.x);
            q.sy += static_cast<uint32_t>(s.y - g.rect.y);
        }
    }
}

void FrameList::GroupCover(size_t j, const FrameRect& inner, const FramePiece& piece, uint32_t sx,
                           uint32_t sy, bool opaque) {
    StripsAdd(j, inner);
    FrameGroup& g = groups_[j];
    for (FramePiece& q : g.pieces) {
        q.sx += static_cast<uint32_t>(inner.x - g.rect.x);
        q.sy += static_cast<uint32_t>(inner.y - g.rect.y);
        if (piece.changed) q.changed = true;
    }
    g.rect = inner;
    BoundsSet(rects_[j].lane, inner);
    if (opaque) g.pieces.clear();
    FramePiece top = piece;
    top.sx = sx;
    top.sy = sy;
    g.pieces.push_back(top);
}

void FrameList::InsertPiece(const FramePiece& piece, const FrameRect& rect, bool opaque) {
    if (covered_) {
        // Every point of the screen lies in one group, so the groups the record overlaps cover all
        // of it: one walk cuts each of them to its overlap, and the strips cut off lie outside the
        // record and need no look. The walk ends once the overlaps add up to the whole record.
        const BoundsQuery query(rect);
        const size_t end = used_;
        int64_t left = static_cast<int64_t>(rect.w) * rect.h;
        for (size_t j = 0; j < end && left > 0; ++j) {
            if (!query.Overlaps(rects_[j].lane)) continue;
            const FrameRect inner = FrameRectIntersect(groups_[j].rect, rect);
            left -= static_cast<int64_t>(inner.w) * inner.h;
            GroupCover(j, inner, piece, piece.sx + static_cast<uint32_t>(inner.x - rect.x),
                       piece.sy + static_cast<uint32_t>(inner.y - rect.y), opaque);
        }
        return;
    }
    // Before the screen is covered, parts of the record may lie in no group: each overlap leaves
    // up to four strips of the record to place against the groups after it, and what meets no
    // group becomes a group of its own.
    std::vector<Work>& work = work_;
    work.clear();
    work.push_back({rect, piece.sx, piece.sy, 0});
    while (!work.empty()) {
        const Work cur = work.back();
        work.pop_back();
        bool placed = false;
        const BoundsQuery query(cur.r);
        for (size_t j = cur.start; j < used_ && !placed; ++j) {
            if (!query.Overlaps(rects_[j].lane)) continue;
            const FrameRect inner = FrameRectIntersect(groups_[j].rect, cur.r);
            GroupCover(j, inner, piece, cur.sx + static_cast<uint32_t>(inner.x - cur.r.x),
                       cur.sy + static_cast<uint32_t>(inner.y - cur.r.y), opaque);
            for (const FrameRect& s : Strips(cur.r, inner)) {
                if (s.Empty()) continue;
                work.push_back({s, cur.sx + static_cast<uint32_t>(s.x - cur.r.x),
                                cur.sy + static_cast<uint32_t>(s.y - cur.r.y), j + 1});
            }
            placed = true;
        }
        if (!placed) {
            const size_t k = GroupAdd(cur.r);
            FramePiece alone = piece;
            alone.sx = cur.sx;
            alone.sy = cur.sy;
            groups_[k].pieces.push_back(alone);
        }
    }
}

void FrameList::Insert(const uint8_t* record, int64_t x, int64_t y, int64_t w, int64_t h,
                       uint32_t sx, uint32_t sy, bool changed) {
    const uint16_t code = RecGet16(record, kRecCode);
    const uint32_t need = DrawRecordLength(code);
    if (need == 0 || need > kRecMaxLength || record[kRecLength] < need) return;
    if (DrawIsFrame(code)) {
        // A frame is its edge and interior fills, each inserted on its own, as drawing splits it.
        for (const DrawFramePiece& p : DrawFrameSplit(record, x, y, w, h))
            Insert(p.bytes.data(), p.x, p.y, p.w, p.h, 0, 0, changed);
        return;
    }
    if (code == kDrawScaled || code == kDrawScaledExtra) {
        // A scaled copy draws nothing beyond its target size, however large its rectangle: the
        // rest is cut here so that the piece covers all of what it keeps.
        const uint32_t tw = RecGet16(record, 31), th = RecGet16(record, 33);
        if (sx >= tw || sy >= th) return;
        w = std::min<int64_t>(w, tw - sx);
        h = std::min<int64_t>(h, th - sy);
    }
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(x + w, width_), y1 = std::min<int64_t>(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    if (recordsUsed_ == records_.size()) records_.emplace_back();
    FrameRecord& kept = records_[recordsUsed_];
    kept.bytes.fill(0);
    std::memcpy(kept.bytes.data(), record, need);
    RecSet16(kept.bytes.data(), kRecFlags, RecGet16(record, kRecFlags) & ~kDrawChanged);
    kept.length = record[kRecLength];
    kept.copied = static_cast<uint8_t>(need);
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t i = 0; i < kRecMaxLength; i += 8) {
        uint64_t word;
        std::memcpy(&word, kept.bytes.data() + i, 8);
        HashMix(hash, word);
    }
    HashMix(hash, static_cast<uint64_t>(kept.length) << 8 | kept.copied);
    kept.hash = hash;
    FramePiece p;
    p.record = static_cast<uint32_t>(recordsUsed_++);
    p.sx = sx + static_cast<uint32_t>(x0 - x);
    p.sy = sy + static_cast<uint32_t>(y0 - y);
    p.changed = changed;
    const bool first = used_ == 0;
    const FrameRect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                         static_cast<int>(y1 - y0)};
    kept.rect = rect;
    kept.sx = p.sx;
    kept.sy = p.sy;
    InsertPiece(p, rect, Opaque(kept.bytes.data(), code, depth_));
    if (first && rect == FrameRect{0, 0, width_, height_}) covered_ = true;
}

namespace {

// What a group shows depends on its pieces and on where their sources are anchored (source
// offset minus screen position), not on the rectangle: two groups with the same signature show the
// same pixels wherever they overlap.
uint64_t Signature(const FrameList& list, const FrameGroup& g) {
    uint64_t h = 1469598103934665603ull;
    for (const FramePiece& p : g.pieces) {
        HashMix(h, list.Record(p).hash);
        HashMix(h, static_cast<uint64_t>(p.sx - static_cast<uint32_t>(g.rect.x)) << 32 |
                       (p.sy - static_cast<uint32_t>(g.rect.y)));
    }
    return h;
}

// Which record of the previous frame each record of the new one was last found equal to. A
// record lies in many groups (the cloth in most of them): its bytes are compared once a frame, not
// once a group.
class RecordMatches {
  public:
    void Reset(size_t records) { equal_.assign(records, kNone); }
    bool Same(const FrameList& before, uint32_t old, const FrameList& now, uint32_t fresh) {
        if (equal_[fresh] == old) return true;
        if (!now.RecordAt(fresh).SameAs(before.RecordAt(old))) return false;
        equal_[fresh] = old;
        return true;
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> equal_;
};

// Whether group `a` of the previous frame and group `b` of the new one show the same pixels where
// they overlap: the same records, anchored alike.
bool SameShow(const FrameList& before, const FrameGroup& a, const FrameList& now,
              const FrameGroup& b, RecordMatches& matches) {
    if (a.pieces.size() != b.pieces.size()) return false;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        const FramePiece& p = a.pieces[i];
        const FramePiece& q = b.pieces[i];
        if (p.sx - static_cast<uint32_t>(a.rect.x) != q.sx - static_cast<uint32_t>(b.rect.x) ||
            p.sy - static_cast<uint32_t>(a.rect.y) != q.sy - static_cast<uint32_t>(b.rect.y) ||
            !matches.Same(before, p.record, now, q.record)) {
            return false;
        }
    }
    return true;
}

// The previous frame's groups by signature: an open-addressed table of chains, made in one pass
// (no sort) and only once a group is not found at its own place, which a still frame and a frame
// whose changes come last never need.
class SignatureIndex {
  public:
    void Make(const FrameList& list) {
        const size_t n = list.GroupCount();
        size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        slots_.assign(size, Slot{});
        next_.assign(n, kNone);
        mask_ = size - 1;
        for (size_t i = n; i-- > 0;) {
            const uint64_t sig = list.Group(i).signature;
            Slot& slot = Find(sig);
            slot.signature = sig;
            next_[i] = slot.first;
            slot.first = static_cast<uint32_t>(i);
        }
    }
    // The first group with this signature, kNone when there is none; Next walks the rest.
    uint32_t First(uint64_t sig) { return Find(sig).first; }
    uint32_t Next(uint32_t i) const { return next_[i]; }
    static constexpr uint32_t kNone = UINT32_MAX;

  private:
    struct Slot {
        uint64_t signature = 0;
        uint32_t first = kNone;
    };
    Slot& Find(uint64_t sig) {
        size_t at = (sig ^ sig >> 32) & mask_;
        while (slots_[at].first != kNone && slots_[at].signature != sig)
            at = (at + 1) & mask_;
        return slots_[at];
    }
    std::vector<Slot> slots_;
    std::vector<uint32_t> next_;
    size_t mask_ = 0;
};

// The smallest rectangle holding both; an empty one adds nothing.
FrameRect RectUnion(const FrameRect& a, const FrameRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// `rects` minus `cut`, in place.
void Subtract(std::vector<FrameRect>& rects, const FrameRect& cut, std::vector<FrameRect>& spare) {
    spare.clear();
    for (const FrameRect& r : rects) {
        const FrameRect inner = FrameRectIntersect(r, cut);
        if (inner.Empty()) {
            spare.push_back(r);
            continue;
        }
        for (const FrameRect& s : Strips(r, inner)) {
            if (!s.Empty()) spare.push_back(s);
        }
    }
    rects.swap(spare);
}

}  // namespace

FrameDrawCount FrameListDrawChanges(const FrameList& now, const FrameList& before, FrameRedraw how,
                                    const DrawTarget& target, std::vector<FrameRect>& shown) {
    FrameDrawCount count;
    const bool compare = how != FrameRedraw::All && now.SameGrid(before);
    const bool drawAll = how != FrameRedraw::Changes || !compare;
    static thread_local SignatureIndex index;
    static thread_local std::vector<FrameRect> left, spare;
    static thread_local RecordMatches matches;
    if (compare) matches.Reset(now.RecordCount());
    // Per record, the bounds of the groups it still shows in (empty where it is hidden everywhere).
    static thread_local std::vector<FrameRect> visible;
    if (drawAll) visible.assign(now.RecordCount(), FrameRect{});
    bool indexed = false;
    for (size_t i = 0; i < now.GroupCount(); ++i) {
        const FrameGroup& g = now.Group(i);
        left.assign(1, g.rect);
        bool changed = false;
        for (const FramePiece& p : g.pieces) {
            changed = changed || p.changed;
            if (drawAll) visible[p.record] = RectUnion(visible[p.record], g.rect);
        }
        const uint64_t sig = Signature(now, g);
        g.signature = sig;
        if (compare && !changed && i < before.GroupCount() && before.Group(i).signature == sig &&
            before.Group(i).rect == g.rect && SameShow(before, before.Group(i), now, g, matches)) {
            // The same group at the same place: the usual case of a still frame.
            left.clear();
        } else if (compare && !changed) {
            if (!indexed) {
                index.Make(before);
                indexed = true;
            }
            for (uint32_t k = index.First(sig); k != SignatureIndex::kNone && !left.empty();
                 k = index.Next(k)) {
                const FrameGroup& old = before.Group(k);
                const FrameRect inner = FrameRectIntersect(old.rect, g.rect);
                if (inner.Empty() || !SameShow(before, old, now, g, matches)) continue;
                Subtract(left, inner, spare);
            }
        }
        shown.insert(shown.end(), left.begin(), left.end());
        if (drawAll || left.empty()) continue;
        ++count.groups;
        for (const FrameRect& r : left) {
            for (const FramePiece& p : g.pieces) {
                PieceDraw(now.Record(p), r, p.sx + static_cast<uint32_t>(r.x - g.rect.x),
                          p.sy + static_cast<uint32_t>(r.y - g.rect.y), target);
                ++count.pieces;
            }
        }
    }
    if (!drawAll) return count;
    count.groups = now.GroupCount();
    for (size_t k = 0; k < now.RecordCount(); ++k) {
        const FrameRect& v = visible[k];
        if (v.Empty()) continue;  // hidden under opaque records everywhere
        // Only as far as the record still shows: a pixel of these bounds it does not show lies
        // under a later opaque record, which is drawn over it after this one.
        const FrameRecord& r = now.RecordAt(k);
        PieceDraw(r, v, r.sx + static_cast<uint32_t>(v.x - r.rect.x),
                  r.sy + static_cast<uint32_t>(v.y - r.rect.y), target);
        ++count.pieces;
    }
    return count;
}

void FrameListDrawRect(const FrameList& list, const FrameRect& clip, const DrawTarget& target) {
    for (size_t i = 0; i < list.GroupCount(); ++i) {
        const FrameGroup& g = list.Group(i);
        const FrameRect inner = FrameRectIntersect(g.rect, clip);
        if (inner.Empty()) continue;
        for (const FramePiece& p : g.pieces) {
            PieceDraw(list.Record(p), inner, p.sx + static_cast<uint32_t>(inner.x - g.rect.x),
                      p.sy + static_cast<uint32_t>(inner.y - g.rect.y), target);
        }
    }
}

}  // namespace dh
