#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::render {

// One picture on the GPU, for telling where picture memory goes.
struct HeldPicture {
    std::string name;
    int width = 0;
    int height = 0;
    std::size_t bytes = 0;
};

// How a draw samples a picture. Mipmaps are for pictures drawn smaller than their size at an angle (the
// ground seen in perspective); sprites, UI and backdrops are drawn near their size and go without.
struct TextureSampling {
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    FilterMode filter = FilterMode::Bilinear;
    bool mipmaps = false;
};

// The GPU copies of pictures, shared by everything that draws into one GL context (the world and the
// canvases), so a picture is uploaded once and its memory copy can go after that. Uploads are top row
// first, as Texture2D keeps them. Use with the context current; the last holder frees the textures.
class GlTextureCache {
public:
    // The cache of the drawers alive now (a new one once every holder has let go).
    static std::shared_ptr<GlTextureCache> Shared();

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Binds the picture's GPU texture to GL_TEXTURE_2D of the active unit, uploading it when it is new or
    // changed and generating its mipmaps the first time a draw wants them; answers its id, or 0 for a
    // texture without pixels (the caller shows its stand-in). A texture that is not readable lets its
    // memory copy go after the upload.
    unsigned Bind(const std::shared_ptr<Texture2D>& texture, const TextureSampling& sampling);
    // Uploads without drawing (pictures decoded ahead of their first show).
    void Upload(const std::shared_ptr<Texture2D>& texture);
    // Frees the GPU copies of pictures that are gone.
    void Prune();

    // Grows with every draw and upload of a picture: a mark to compare what was used since.
    static std::uint64_t UseMark();
    // Over every cache alive, frees the GPU copies of pictures that can decode again from their files and
    // were neither drawn nor uploaded since `mark`: what an earlier scene showed and a later one still
    // refers to but has not shown. A picture let go decodes again when it is next drawn. Answers how many
    // went. Use with the context current.
    static std::size_t LetGoUnusedSince(std::uint64_t mark);

    // Uploads so far: any change of it means some picture on the GPU changed.
    std::uint64_t uploads() const { return uploads_; }
    // Bytes the GPU copies take (with their mipmaps) in this cache.
    std::size_t gpuBytes() const { return gpuBytes_; }
    // The same over every cache alive (for the stats of a run).
    static std::size_t totalGpuBytes();
    // Every picture on the GPU over every cache alive, ordered by name. Main thread.
    static std::vector<HeldPicture> Held();

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        unsigned id = 0;
        std::uint64_t revision = 0;
        bool mipmapped = false;
        bool paramsSet = false;
        TextureSampling params;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    Entry* Refresh(const std::shared_ptr<Texture2D>& texture);
    void Forget(Entry& entry);

    std::unordered_map<const Texture2D*, Entry> entries_;
    std::uint64_t uploads_ = 0;
    std::size_t gpuBytes_ = 0;
};

}  // namespace engine::render
