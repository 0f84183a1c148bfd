// Building the partition and comparing two frames.
#include "gfx/frame_list.h"

#include <algorithm>
#include <cstring>

namespace dh {

namespace {

// Whether the piece writes every pixel of its rectangle whatever lies under it, at the depth the
// frame is drawn at. Only plain copies without transparency qualify, and only where the family has
// a routine for them at that depth: on an 8-bit screen a gradient or a true-colour picture draws
// nothing, and must not hide what lies beneath it.
bool Opaque(const FramePiece& p, uint16_t code, uint32_t depth) {
    const uint16_t flags = RecGet16(p.bytes.data(), kRecFlags);
    if ((flags & kDrawTransparent) != 0 || (flags >> 2 & 15) != 0) return false;
    const uint8_t* b = p.bytes.data();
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

void PieceDraw(const FramePiece& p, const FrameRect& rect, uint32_t sx, uint32_t sy,
               const DrawTarget& target) {
    ClippedRecord r;
    r.bytes = p.bytes.data();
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

bool FramePiece::SameAs(const FramePiece& o) const {
    return length == o.length && copied == o.copied && sx == o.sx && sy == o.sy &&
           std::memcmp(bytes.data(), o.bytes.data(), copied) == 0;
}

void FrameList::Start(int width, int height, uint32_t depth) {
    width_ = width;
    height_ = height;
    depth_ = depth;
    used_ = 0;
}

size_t FrameList::PieceCount() const {
    size_t n = 0;
    for (size_t i = 0; i < used_; ++i)
        n += groups_[i].pieces.size();
    return n;
}

size_t FrameList::GroupAdd(const FrameRect& rect) {
    if (used_ == groups_.size()) groups_.emplace_back();
    if (used_ == rects_.size()) rects_.emplace_back();
    FrameGroup& g = groups_[used_];
    g.rect = rect;
    rects_[used_] = rect;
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

void FrameList::InsertPiece(const FramePiece& piece, const FrameRect& rect, uint16_t code) {
    const bool opaque = Opaque(piece, code, depth_);
    std::vector<Work>& work = work_;
    work.clear();
    work.push_back({rect, piece.sx, piece.sy, 0});
    while (!work.empty()) {
        const Work cur = work.back();
        work.pop_back();
        bool placed = false;
        for (size_t j = cur.start; j < used_ && !placed; ++j) {
            const FrameRect& gr = rects_[j];
            if (gr.x >= cur.r.x + cur.r.w || cur.r.x >= gr.x + gr.w || gr.y >= cur.r.y + cur.r.h ||
                cur.r.y >= gr.y + gr.h) {
                continue;
            }
            const FrameRect inner = FrameRectIntersect(gr, cur.r);
            StripsAdd(j, inner);
            FrameGroup& g = groups_[j];
            for (FramePiece& q : g.pieces) {
                q.sx += static_cast<uint32_t>(inner.x - g.rect.x);
                q.sy += static_cast<uint32_t>(inner.y - g.rect.y);
                if (piece.changed) q.changed = true;
            }
            g.rect = inner;
            rects_[j] = inner;
            if (opaque) g.pieces.clear();
            FramePiece top = piece;
            top.sx = cur.sx + static_cast<uint32_t>(inner.x - cur.r.x);
            top.sy = cur.sy + static_cast<uint32_t>(inner.y - cur.r.y);
            g.pieces.push_back(top);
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
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(x + w, width_), y1 = std::min<int64_t>(y + h, height_);
    if (x1 <= x0 || y1 <= y0) return;
    FramePiece p;
    std::memcpy(p.bytes.data(), record, need);
    RecSet16(p.bytes.data(), kRecFlags, RecGet16(record, kRecFlags) & ~kDrawChanged);
    p.length = record[kRecLength];
    p.copied = static_cast<uint8_t>(need);
    p.sx = sx + static_cast<uint32_t>(x0 - x);
    p.sy = sy + static_cast<uint32_t>(y0 - y);
    p.changed = changed;
    InsertPiece(p,
                {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                 static_cast<int>(y1 - y0)},
                code);
}

namespace {

// What a group shows depends on its pieces and on where their sources are anchored (source
// offset minus screen position), not on the rectangle: two groups with the same signature show the
// same pixels wherever they overlap.
uint64_t Signature(const FrameGroup& g) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    for (const FramePiece& p : g.pieces) {
        uint32_t i = 0;
        for (; i + 8 <= p.copied; i += 8) {
            uint64_t word;
            std::memcpy(&word, p.bytes.data() + i, 8);
            mix(word);
        }
        for (; i < p.copied; ++i)
            mix(p.bytes[i]);
        mix(static_cast<uint64_t>(p.length) << 32 | p.copied);
        mix(static_cast<uint64_t>(p.sx - static_cast<uint32_t>(g.rect.x)) << 32 |
            (p.sy - static_cast<uint32_t>(g.rect.y)));
    }
    return h;
}

bool SameShow(const FrameGroup& a, const FrameGroup& b) {
    if (a.pieces.size() != b.pieces.size()) return false;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        const FramePiece& p = a.pieces[i];
        const FramePiece& q = b.pieces[i];
        if (p.length != q.length || p.copied != q.copied ||
            p.sx - static_cast<uint32_t>(a.rect.x) != q.sx - static_cast<uint32_t>(b.rect.x) ||
            p.sy - static_cast<uint32_t>(a.rect.y) != q.sy - static_cast<uint32_t>(b.rect.y) ||
            std::memcmp(p.bytes.data(), q.bytes.data(), p.copied) != 0) {
            return false;
        }
    }
    return true;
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

FrameDrawCount FrameListDrawChanges(const FrameList& now, const FrameList& before, bool all,
                                    const DrawTarget& target, std::vector<FrameRect>& drawn) {
    FrameDrawCount count;
    const bool compare = !all && now.SameGrid(before);
    // The previous frame's groups by signature.
    static thread_local std::vector<std::pair<uint64_t, uint32_t>> index;
    static thread_local std::vector<FrameRect> left, spare;
    index.clear();
    if (compare) {
        for (size_t i = 0; i < before.GroupCount(); ++i) {
            index.emplace_back(before.Group(i).signature, static_cast<uint32_t>(i));
        }
        std::sort(index.begin(), index.end());
    }
    for (size_t i = 0; i < now.GroupCount(); ++i) {
        const FrameGroup& g = now.Group(i);
        left.assign(1, g.rect);
        bool changed = false;
        for (const FramePiece& p : g.pieces)
            changed = changed || p.changed;
        const uint64_t sig = Signature(g);
        g.signature = sig;
        if (compare && !changed && i < before.GroupCount() && before.Group(i).signature == sig &&
            before.Group(i).rect == g.rect && SameShow(before.Group(i), g)) {
            continue;  // the same group at the same place: the usual case of a still frame
        }
        if (compare && !changed) {
            auto it =
                std::lower_bound(index.begin(), index.end(), std::pair<uint64_t, uint32_t>(sig, 0));
            for (; it != index.end() && it->first == sig && !left.empty(); ++it) {
                const FrameGroup& old = before.Group(it->second);
                const FrameRect inner = FrameRectIntersect(old.rect, g.rect);
                if (inner.Empty() || !SameShow(old, g)) continue;
                Subtract(left, inner, spare);
            }
        }
        if (left.empty()) continue;
        ++count.groups;
        for (const FrameRect& r : left) {
            drawn.push_back(r);
            for (const FramePiece& p : g.pieces) {
                PieceDraw(p, r, p.sx + static_cast<uint32_t>(r.x - g.rect.x),
                          p.sy + static_cast<uint32_t>(r.y - g.rect.y), target);
                ++count.pieces;
            }
        }
    }
    return count;
}

void FrameListDrawRect(const FrameList& list, const FrameRect& clip, const DrawTarget& target) {
    for (size_t i = 0; i < list.GroupCount(); ++i) {
        const FrameGroup& g = list.Group(i);
        const FrameRect inner = FrameRectIntersect(g.rect, clip);
        if (inner.Empty()) continue;
        for (const FramePiece& p : g.pieces) {
            PieceDraw(p, inner, p.sx + static_cast<uint32_t>(inner.x - g.rect.x),
                      p.sy + static_cast<uint32_t>(inner.y - g.rect.y), target);
        }
    }
}

}  // namespace dh
