/*
 * Decodes picture bytes into four-channel textures, with a magenta placeholder wherever that
 * fails, so neither loader returns null. LoadTextureFromFile reads the whole file and hands it to
 * LoadTextureFromMemory, where empty, oversized and undecodable data meet in one failure path.
 * Placeholders are told from pictures only by the suffix on their name.
 */
#include "engine/render/gl/TextureLoader.h"

#include <stb/stb_image.h>

#include <fstream>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace engine::render {

namespace {
constexpr int kPlaceholderSize = 8;
constexpr std::string_view kPlaceholderSuffix = " (missing)";

// Keys carry a prefix for the cause and stay in the set as long as the program runs, so a repeated
// failure does not flood the log.
void LogOnce(const std::string& key, const std::string& message) {
    static std::set<std::string> logged;
    if (logged.insert(key).second) Log::Warning(message);
}
}  // namespace

std::shared_ptr<Texture2D> MakePlaceholderTexture(std::string name) {
    auto texture = std::make_shared<Texture2D>(kPlaceholderSize, kPlaceholderSize,
                                               std::move(name) + std::string(kPlaceholderSuffix));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPlaceholderSize * kPlaceholderSize), 0);
    // 64 pixels at four bytes each make 256 bytes.
    pixels.resize(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    texture->SetPixels32(std::move(pixels));
    texture->filterMode = FilterMode::Point;
    return texture;
}

// Goes by the end of the name, so renaming a placeholder hides it from this test.
bool IsPlaceholder(const Texture2D& texture) {
    return texture.name.size() >= kPlaceholderSuffix.size() &&
           texture.name.compare(texture.name.size() - kPlaceholderSuffix.size(), kPlaceholderSuffix.size(),
                                kPlaceholderSuffix) == 0;
}

std::shared_ptr<Texture2D> LoadTextureFromMemory(std::string_view bytes, std::string name) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = nullptr;
    // The decoder takes its length as an int, so longer data must not reach the cast.
    if (!bytes.empty() && bytes.size() < static_cast<std::size_t>(INT32_MAX)) {
        decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    }
    if (decoded == nullptr) {
        const char* reason = bytes.empty() ? "no data" : stbi_failure_reason();
        LogOnce("decode:" + name, "Render: texture '" + name + "' is not a readable picture (" +
                                      std::string(reason != nullptr ? reason : "unknown") +
                                      "); showing magenta");
        return MakePlaceholderTexture(std::move(name));
    }
    // Four bytes per pixel whatever the file held, since the decoder was asked for 4 channels; the
    // channels variable only reports the source's own count.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> pixels(decoded, decoded + size);
    stbi_image_free(decoded);
    auto texture = std::make_shared<Texture2D>(width, height, std::move(name));
    texture->SetPixels32(std::move(pixels));
    return texture;
}

std::shared_ptr<Texture2D> LoadTextureFromFile(const std::string& path, std::string name) {
    if (name.empty()) name = path;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LogOnce("file:" + path, "Render: texture file '" + path + "' is missing; showing magenta");
        return MakePlaceholderTexture(std::move(name));
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // A failed read becomes empty data and ends in the placeholder; so does a size of 0 or -1 from
    // tellg.
    if (!bytes.empty() && !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    return LoadTextureFromMemory(bytes, std::move(name));
}

}  // namespace engine::render
