/*
 * Keeps one GL texture per live picture, keyed by the picture's address, and uploads again only
 * when its revision moves. Bind and Upload both go through Refresh, which finds or makes the
 * entry, binds it and stamps its use; Bind then adds mipmaps and sampling parameters to that bound
 * texture. Live caches register themselves in one set, which the static queries and
 * LetGoUnusedSince walk. Each change to an entry's byte count is applied to the cache's own sum
 * and the global total alike. Forget undoes an entry's GL texture and bytes, so it must run before
 * the entry is erased.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <set>

namespace engine::render {

namespace {
// Atomic, so the total can be read from another thread; the use counter and the set of caches have
// no lock and need a single thread.
std::atomic<std::size_t> g_totalGpuBytes{0};
std::uint64_t g_uses = 0;

std::set<GlTextureCache*>& LiveCaches() {
    static std::set<GlTextureCache*> caches;
    return caches;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}

bool operator!=(const TextureSampling& a, const TextureSampling& b) {
    return a.wrap != b.wrap || a.filter != b.filter || a.mipmaps != b.mipmaps;
}
}  // namespace

std::shared_ptr<GlTextureCache> GlTextureCache::Shared() {
    // Weak, so this static does not keep the cache alive: its textures are deleted when the last
    // holder lets go.
    static std::weak_ptr<GlTextureCache> current;
    std::shared_ptr<GlTextureCache> cache = current.lock();
    if (!cache) {
        cache = std::make_shared<GlTextureCache>();
        current = cache;
    }
    return cache;
}

GlTextureCache::GlTextureCache() {
    LiveCaches().insert(this);
}

GlTextureCache::~GlTextureCache() {
    LiveCaches().erase(this);
    for (auto& [key, entry] : entries_) Forget(entry);
}

std::size_t GlTextureCache::totalGpuBytes() {
    return g_totalGpuBytes.load();
}

std::vector<HeldPicture> GlTextureCache::Held() {
    std::vector<HeldPicture> held;
    for (const GlTextureCache* cache : LiveCaches()) {
        for (const auto& [key, entry] : cache->entries_) {
            const std::shared_ptr<Texture2D> texture = entry.source.lock();
            if (entry.id == 0 || !texture) continue;
            held.push_back({texture->name, texture->width(), texture->height(), entry.bytes});
        }
    }
    // Pictures with equal names come out in no fixed order.
    std::sort(held.begin(), held.end(),
              [](const HeldPicture& a, const HeldPicture& b) { return a.name < b.name; });
    return held;
}

void GlTextureCache::Forget(Entry& entry) {
    if (entry.id != 0) glDeleteTextures(1, &entry.id);
    gpuBytes_ -= entry.bytes;
    g_totalGpuBytes -= entry.bytes;
    // The reset leaves id 0, no bytes and an expired source, so a second Forget subtracts nothing
    // and Refresh uploads afresh.
    entry = Entry{};
}

// Leaves the texture bound, which Bind relies on. The returned pointer survives rehashing of the
// map, but not erasure of its entry.
GlTextureCache::Entry* GlTextureCache::Refresh(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || !texture->hasPixels() || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    Entry& entry = entries_[texture.get()];
    // A new texture at the address of a freed one must not reuse the old upload.
    if (entry.id != 0 && entry.source.lock() != texture) Forget(entry);
    if (entry.id == 0) glGenTextures(1, &entry.id);
    entry.lastUse = ++g_uses;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // The expired test catches a new entry, whose revision 0 could equal the texture's own.
    if (entry.source.expired() || entry.revision != texture->revision()) {
        const std::vector<std::uint8_t>& pixels = texture->pixels();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        entry.source = texture;
        entry.revision = texture->revision();
        // Only level 0 was replaced, so smaller levels from an earlier upload no longer match and
        // must be generated again.
        entry.mipmapped = false;
        entry.paramsSet = false;
        // The old count includes any mipmap chain, so it comes off whole before the new size goes
        // on.
        gpuBytes_ -= entry.bytes;
        g_totalGpuBytes -= entry.bytes;
        entry.bytes = pixels.size();
        gpuBytes_ += entry.bytes;
        g_totalGpuBytes += entry.bytes;
        ++uploads_;
        // Worked out while the pixels are here: the draws ask it after the copy has gone.
        texture->seeThrough();
        texture->ReleasePixels();
    }
    return &entry;
}

void GlTextureCache::Upload(const std::shared_ptr<Texture2D>& texture) {
    Refresh(texture);
}

unsigned GlTextureCache::Bind(const std::shared_ptr<Texture2D>& texture, const TextureSampling& sampling) {
    Entry* entry = Refresh(texture);
    if (entry == nullptr) return 0;
    if (sampling.mipmaps && !entry->mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
        entry->mipmapped = true;
        entry->paramsSet = false;
        // The chain adds a third of the picture.
        const std::size_t chain = entry->bytes / 3;
        // An upload of 262144 bytes gains 87381 here and counts as 349525.
        entry->bytes += chain;
        gpuBytes_ += chain;
        g_totalGpuBytes += chain;
    }
    // A picture the world samples with mipmaps keeps them when the UI draws it too.
    TextureSampling wanted = sampling;
    wanted.mipmaps = entry->mipmapped && sampling.mipmaps;
    // Parameters belong to the texture object, so they are set again only when a draw wants
    // others. A new texture must pass here once: GL's default minifying filter expects mipmaps,
    // and without them the texture is incomplete.
    if (!entry->paramsSet || entry->params != wanted) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(wanted.wrap));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(wanted.wrap));
        const bool point = wanted.filter == FilterMode::Point;
        GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
        if (wanted.mipmaps)
            minFilter = point ? GL_NEAREST_MIPMAP_NEAREST
                              : (wanted.filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                        : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        entry->params = wanted;
        entry->paramsSet = true;
    }
    return entry->id;
}

std::uint64_t GlTextureCache::UseMark() {
    return g_uses;
}

std::size_t GlTextureCache::LetGoUnusedSince(std::uint64_t mark) {
    std::size_t gone = 0;
    for (GlTextureCache* live : LiveCaches()) {
        GlTextureCache& cache = *live;
        for (auto it = cache.entries_.begin(); it != cache.entries_.end();) {
            const std::shared_ptr<Texture2D> texture = it->second.source.lock();
            const bool decodesAgain = texture && texture->hasPixelSource() && !texture->readable;
            // With mark 10, a picture last used at 10 goes and one used at 11 stays. Entries whose
            // picture has expired are left to Prune.
            if (it->second.id != 0 && decodesAgain && it->second.lastUse <= mark) {
                cache.Forget(it->second);
                it = cache.entries_.erase(it);
                ++gone;
            } else {
                ++it;
            }
        }
    }
    return gone;
}

void GlTextureCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Forget(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
