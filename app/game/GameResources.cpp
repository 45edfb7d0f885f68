/*
 * Tells the resource system how to load the game's own files, level data from JSON and sounds from
 * OGG or WAV, then installs it on the given root folder. The loaders are handed over as callbacks,
 * and the file types and translation catalogs are registered before the install.
 */
#include "app/game/GameResources.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/ClipDecoder.h"
#include "engine/core/Log.h"
#include "engine/i18n/Translation.h"
#include "engine/resources/ResourceFiles.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"

namespace app::game {

void InstallGameResources(const std::filesystem::path& root) {
    engine::ResourceFiles::AddFileType<level::LevelData>(
        "MapFiles", {".json"},
        [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<level::LevelData> {
            auto data = std::make_shared<level::LevelData>();
            std::string error;
            // A level that fails to load is logged with its reason and comes back as null, so no
            // half-filled level is handed out.
            if (!level::LoadLevelFile(file.string(), *data, error)) {
                engine::Log::Error("Level: " + error);
                return nullptr;
            }
            return data;
        });
    // A clip that cannot be read comes back silent (logged once), so it never stops the game.
    engine::ResourceFiles::AddFileType<engine::AudioClip>(
        "Audio", {".ogg", ".wav"}, [](const std::filesystem::path& file, const std::string& path) {
            return engine::audio::openal::LoadClip(file.string(), path);
        });
    engine::i18n::RegisterCatalogFiles();
    engine::ResourceFiles::Install(root);
}

}  // namespace app::game
