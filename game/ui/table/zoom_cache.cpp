/*
 * Scales a true-colour card picture once into an image the cache owns, then returns that same
 * image for each later call with the same picture and size. Picture searches the filled entries in
 * order; on a miss it draws one scaled-copy record onto a new uninitialised image. Clear resets
 * every entry.
 */
#include "game/ui/table/zoom_cache.h"

#include "gfx/draw_list.h"
#include "gfx/draw_record.h"

namespace dh {

const Image* ZoomCache::Picture(const Image& source, uint16_t w, uint16_t h) {
    // Only true-colour pictures without alpha are cached; any other is scaled every frame.
    const uint8_t depth = source ? source.Depth() : 0;
    if ((depth != 24 && depth != 32) || w == 0 || h == 0) return nullptr;
    for (uint32_t i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (e.source == source.Object() && e.w == w && e.h == h) return &e.picture;
    }
    // A full cache evicts nothing: the call fails and the caller scales that card itself.
    if (count_ == entries_.size()) return nullptr;
    Image picture = ImageCreate(w, h, depth, kImageCreateUninitialised);
    if (!picture) return nullptr;
    std::array<uint8_t, kRecMaxLength> records{};
    DrawListWriter list(records);
    list.Scaled(0, 0, w, h, source.Pixels(), static_cast<uint8_t>(depth - 1), source.Width(),
                source.Height(), w, h, nullptr);
    // The entry is stored only after the picture was drawn, so a failed scale leaves the cache
    // unchanged.
    if (!list.Ok() || !DrawList(records, picture.View())) return nullptr;
    Entry& e = entries_[count_++];
    e.source = source.Object();
    e.w = w;
    e.h = h;
    e.picture = std::move(picture);
    return &e.picture;
}

void ZoomCache::Clear() {
    for (uint32_t i = 0; i < count_; ++i)
        entries_[i] = Entry{};
    count_ = 0;
}

}  // namespace dh
