#include "engine/resources/ResourceFiles.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/DeferredTexture.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
using ErasedReader = std::function<std::shared_ptr<void>(const fs::path& file, const std::string& path)>;
// What a required load of a missing file answers instead of nothing.
using StandIn = std::function<std::shared_ptr<void>(const std::string& path)>;

// A frame drawn from its set's atlas: the region (pixels from the atlas's top left) and where that region
// sat in the frame (pixels from the frame's top left).
struct AtlasFrame {
    std::string set;
    int x = 0, y = 0, width = 0, height = 0;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    int atlasWidth = 0, atlasHeight = 0;
};

struct FileType {
    // Folder the type is limited to, in normalized form; empty means the whole root.
    std::string scope;
    // With their dots, in order of preference: the first one that has a file decides.
    std::vector<std::string> extensions;
    ErasedReader read;
    // May be empty, as for text assets: a required load of a missing file then answers null.
    StandIn standIn;
    ResourceFiles::Binding binding;
    // Made from the Texture2D at the same path (loaded or registered), not from a file of its own.
    bool fromTexture = false;
};

struct State {
    bool installed = false;
    fs::path root;
    std::map<std::type_index, FileType> types;
    // Files whose reader refused them: asked again, they are not read (nor logged) again.
    std::set<std::pair<std::type_index, std::string>> refused;
    std::set<std::pair<std::type_index, std::string>> loaded;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> standIns;
    std::set<std::string> logged;
    bool indexRead = false;
    // Resource path -> pivot as the index writes it (from the top left), and whether it is a frame set.
    std::map<std::string, std::pair<Vector2, bool>, std::less<>> index;
    bool atlasesRead = false;
    // Frame path -> its place in its set's atlas; set path -> the atlas while any of its sprites lives.
    std::map<std::string, AtlasFrame, std::less<>> atlasFrames;
    std::map<std::string, std::weak_ptr<Texture2D>, std::less<>> atlases;
    std::set<std::string, std::less<>> missingAtlases;
};

State& Files() {
    static State state;
    return state;
}

void LogOnce(const std::string& key, const std::string& message) {
    if (Files().logged.insert(key).second) Log::Warning(message);
}

// The added slash keeps out folders that merely begin alike: the scope "Levels" takes "Levels" and
// "Levels/One" but not "LevelsOld/One".
bool InScope(const std::string& scope, const std::string& path) {
    return scope.empty() || path == scope || path.compare(0, scope.size() + 1, scope + "/") == 0;
}

// Caps on what is read whole: the picture index, and a text asset (a level, a playlist, a table).
constexpr std::size_t kMaxIndexBytes = 1u << 20;
constexpr std::size_t kMaxTextBytes = 8u << 20;

// The file's text when it is a regular file within the cap and UTF-8; otherwise logs "Resources: <what>
// <why>" and answers nothing.
std::optional<std::string> ReadText(const fs::path& file, std::size_t maxBytes, const std::string& what) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(file, maxBytes, text, error)) {
        Log::Error("Resources: " + what + " " + error);
        return std::nullopt;
    }
    if (const std::size_t bad = FirstInvalidUtf8(text); bad != std::string::npos) {
        // The offset counts from 0, the message from 1.
        Log::Error("Resources: " + what + " is not UTF-8 at byte " + std::to_string(bad + 1));
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<void> LoadFile(std::type_index type, std::string_view askedPath, bool required) {
    State& state = Files();
    auto typeIt = state.types.find(type);
    if (!state.installed || typeIt == state.types.end()) return nullptr;
    // Copied: a reader may load other types (a sprite loads its texture), which may add file types.
    const FileType fileType = typeIt->second;
    if (!ResourceFiles::IsSafePath(askedPath)) {
        if (required)
            LogOnce("refused:" + std::string(askedPath),
                    "Resources: refused the path '" + std::string(askedPath) +
                        "': resource paths are relative and stay inside the resources folder");
        return nullptr;
    }
    const std::string path = Resources::NormalizePath(askedPath);
    if (!InScope(fileType.scope, path)) return nullptr;
    const auto key = std::make_pair(type, path);
    if (state.refused.count(key) != 0) return nullptr;
    const auto keep = [&](std::shared_ptr<void> asset) {
        fileType.binding.keep(path, asset);
        Files().loaded.insert(key);
        return asset;
    };
    if (fileType.fromTexture) {
        // A frame of a packed set comes from its atlas and never needs its own picture.
        if (ResourceFiles::InAtlas(path) || Resources::TryLoad<Texture2D>(path))
            return keep(fileType.read({}, path));
    } else {
        for (const std::string& extension : fileType.extensions) {
            const std::optional<fs::path> file = ResourceFiles::FileFor(path, extension);
            std::error_code error;
            // Something there that is not a regular file (a folder, a pipe, a device) still goes to the
            // reader, whose bounded read says precisely what is wrong with it.
            if (!file || !fs::exists(*file, error)) continue;
            std::shared_ptr<void> asset = fileType.read(*file, path);
            if (asset) return keep(std::move(asset));
            Files().refused.insert(key);
            return nullptr;
        }
    }
    if (!required || !fileType.standIn) return nullptr;
    LogOnce("missing:" + path,
            "Resources: no file for '" + path + "' in the resources folder; showing magenta");
    std::shared_ptr<void>& standIn = Files().standIns[key];
    if (!standIn) standIn = fileType.standIn(path);
    return standIn;
}

std::vector<std::string> ListFiles(std::type_index type, std::string_view folder) {
    State& state = Files();
    auto typeIt = state.types.find(type);
    if (!state.installed || typeIt == state.types.end()) return {};
    const FileType& fileType = typeIt->second;
    const std::string start = Resources::NormalizePath(folder);
    // An empty start means the whole root and has to be let through here, since IsSafePath refuses
    // an empty path.
    if (!start.empty() && !ResourceFiles::IsSafePath(folder)) {
        LogOnce("refused:" + std::string(folder), "Resources: refused the folder '" + std::string(folder) +
                                                      "': resource paths are relative and stay inside the "
                                                      "resources folder");
        return {};
    }
    std::set<std::string> paths;
    std::error_code error;
    fs::recursive_directory_iterator it(state.root / start, fs::directory_options::skip_permission_denied,
                                        error);
    // Uses error codes so that a missing folder gives an empty list and no exception. Each
    // increment sets the code afresh, so an entry that cannot be examined is skipped and only a
    // failed step ends the walk.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const fs::path& file = it->path();
        const std::string extension = file.extension().string();
        if (std::find(fileType.extensions.begin(), fileType.extensions.end(), extension) ==
            fileType.extensions.end())
            continue;
        // <root>/Levels/One.json becomes "Levels/One", the form that LoadFile takes.
        std::string path = file.lexically_relative(state.root).replace_extension().generic_string();
        if (InScope(fileType.scope, path)) paths.insert(std::move(path));
    }
    return {paths.begin(), paths.end()};
}

// The lambdas hold only the type and look up its entry on each call, so they follow a later change
// to that entry.
void InstallLoader(std::type_index type, const ResourceFiles::Binding& binding) {
    binding.setLoader(
        [type](std::string_view askedPath, bool required) { return LoadFile(type, askedPath, required); },
        [type](std::string_view folder) { return ListFiles(type, folder); });
}

void ReadIndex() {
    State& state = Files();
    // Set before anything can fail, so a missing or unreadable index is not tried again until
    // Uninstall resets it.
    state.indexRead = true;
    const fs::path file = state.root / "index.txt";
    std::error_code error;
    if (!fs::exists(file, error)) return;
    const std::optional<std::string> text =
        ReadText(file, kMaxIndexBytes, "the picture index '" + file.string() + "'");
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        std::string path;
        int width = 0;
        int height = 0;
        int frames = 0;
        Vector2 pivot;
        // All seven fields must parse or the line is skipped, and paths cannot contain spaces.
        // "set Hero/Walk 64 32 8 0.5 0.75" stores the pivot (0.5, 0.75) and true; the size and
        // frame count are read but not kept.
        if (!(fields >> kind >> path >> width >> height >> frames >> pivot.x >> pivot.y)) continue;
        state.index[path] = {pivot, kind == "set"};
    }
}

std::shared_ptr<void> ReadTexture(const fs::path& file, const std::string& path) {
    // Decoded when first drawn: a scene makes many pictures it may never show (a tile's fire and portal,
    // the moods' states a level never plays). What a scene shows at once is asked for ahead by its maker.
    return render::LoadTextureDeferred(file.string(), path, false);
}

void ReadAtlases() {
    State& state = Files();
    state.atlasesRead = true;
    const fs::path file = state.root / "atlases.txt";
    std::error_code error;
    if (!fs::exists(file, error)) return;
    const std::optional<std::string> text =
        ReadText(file, kMaxIndexBytes, "the atlas list '" + file.string() + "'");
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    AtlasFrame atlas;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::string path;
        if (!(fields >> kind >> path)) continue;
        if (kind == "atlas") {
            atlas = AtlasFrame{};
            if (!(fields >> atlas.atlasWidth >> atlas.atlasHeight >> atlas.frameWidth >> atlas.frameHeight))
                continue;
            atlas.set = path;
        } else if (kind == "frame" && !atlas.set.empty() &&
                   path.compare(0, atlas.set.size() + 1, atlas.set + "/") == 0) {
            AtlasFrame frame = atlas;
            if (!(fields >> frame.x >> frame.y >> frame.width >> frame.height >> frame.frameX >>
                  frame.frameY))
                continue;
            // A region must lie inside both its atlas and its frame; a damaged list falls back to the frames.
            if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0 ||
                frame.x + frame.width > frame.atlasWidth || frame.y + frame.height > frame.atlasHeight ||
                frame.frameX < 0 || frame.frameY < 0 || frame.frameX + frame.width > frame.frameWidth ||
                frame.frameY + frame.height > frame.frameHeight)
                continue;
            state.atlasFrames[path] = std::move(frame);
        }
    }
}

const AtlasFrame* AtlasFrameOf(std::string_view path) {
    State& state = Files();
    if (!state.atlasesRead) ReadAtlases();
    const auto it = state.atlasFrames.find(path);
    if (it == state.atlasFrames.end() || state.missingAtlases.count(it->second.set) != 0) return nullptr;
    return &it->second;
}

// The atlas of a set, shared by every sprite of it while one lives; its frames decode as one picture, when
// the first of them is drawn or asked for ahead. Null (logged once) when the file is not there: the set then
// draws from its frames.
std::shared_ptr<Texture2D> AtlasTexture(const AtlasFrame& frame) {
    State& state = Files();
    std::weak_ptr<Texture2D>& held = state.atlases[frame.set];
    if (std::shared_ptr<Texture2D> texture = held.lock()) return texture;
    const fs::path file = state.root / (frame.set + ".atlas");
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        state.missingAtlases.insert(frame.set);
        LogOnce("atlas:" + frame.set, "Resources: the atlas '" + file.string() + "' is missing; '" +
                                          frame.set + "' draws from its frames");
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture = render::LoadTextureDeferred(file.string(), frame.set, false);
    if (texture->width() != frame.atlasWidth || texture->height() != frame.atlasHeight) {
        state.missingAtlases.insert(frame.set);
        LogOnce("atlas:" + frame.set, "Resources: the atlas '" + file.string() +
                                          "' is not the size its list gives; '" + frame.set +
                                          "' draws from its frames");
        return nullptr;
    }
    held = texture;
    return texture;
}

// A frame's sprite over its atlas region: the region is the frame less its clear border, and the pivot moves
// with it, so the sprite stands and shows exactly as the whole frame did.
std::shared_ptr<Sprite> AtlasSprite(const AtlasFrame& frame, const std::string& path) {
    std::shared_ptr<Texture2D> atlas = AtlasTexture(frame);
    if (!atlas) return nullptr;
    const Vector2 pivot = ResourceFiles::SpritePivot(path).value_or(Vector2(0.5f, 0.5f));
    // Both from the bottom left, as sprites count.
    const float pivotX = pivot.x * static_cast<float>(frame.frameWidth);
    const float pivotY = pivot.y * static_cast<float>(frame.frameHeight);
    const float regionLeft = static_cast<float>(frame.frameX);
    const float regionBottom = static_cast<float>(frame.frameHeight - frame.frameY - frame.height);
    const auto width = static_cast<float>(frame.width);
    const auto height = static_cast<float>(frame.height);
    const Rect rect(static_cast<float>(frame.x),
                    static_cast<float>(frame.atlasHeight - frame.y - frame.height), width, height);
    auto sprite = Sprite::Create(std::move(atlas), rect,
                                 Vector2((pivotX - regionLeft) / width, (pivotY - regionBottom) / height),
                                 ResourceFiles::kPixelsPerUnit);
    sprite->name = path;
    return sprite;
}

std::shared_ptr<void> ReadSprite(const fs::path&, const std::string& path) {
    if (const AtlasFrame* frame = AtlasFrameOf(path)) {
        if (std::shared_ptr<Sprite> sprite = AtlasSprite(*frame, path)) return sprite;
    }
    std::shared_ptr<Texture2D> texture = Resources::Load<Texture2D>(path);
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(std::move(texture), whole,
                                 ResourceFiles::SpritePivot(path).value_or(Vector2(0.5f, 0.5f)),
                                 ResourceFiles::kPixelsPerUnit);
    sprite->name = path;
    return sprite;
}

std::shared_ptr<void> ReadTextAsset(const fs::path& file, const std::string& path) {
    std::optional<std::string> text =
        ReadText(file, kMaxTextBytes, "the text file '" + file.string() + "' for '" + path + "'");
    if (!text) return nullptr;
    return std::make_shared<TextAsset>(path, std::move(*text));
}

std::shared_ptr<void> PlaceholderTexture(const std::string& path) {
    return render::MakePlaceholderTexture(path);
}

std::shared_ptr<void> PlaceholderSprite(const std::string& path) {
    auto sprite = Sprite::FromTexture(render::MakePlaceholderTexture(path));
    // With an eighth of the usual pixels per unit, each placeholder pixel covers eight times the
    // usual length.
    sprite->pixelsPerUnit = ResourceFiles::kPixelsPerUnit / 8.0f;
    return sprite;
}

// try_emplace leaves existing entries alone, so a reader registered earlier for one of these types
// wins over the built-in one, and installing again changes nothing.
void AddBuiltInTypes() {
    State& state = Files();
    state.types.try_emplace(
        typeid(Texture2D),
        FileType{"", {".png"}, ReadTexture, PlaceholderTexture, ResourceFiles::Bind<Texture2D>()});
    state.types.try_emplace(
        typeid(Sprite),
        FileType{"", {".png"}, ReadSprite, PlaceholderSprite, ResourceFiles::Bind<Sprite>(), true});
    state.types.try_emplace(
        typeid(TextAsset),
        FileType{"", {".json", ".txt"}, ReadTextAsset, {}, ResourceFiles::Bind<TextAsset>()});
}
}  // namespace

// Undoes an earlier installation first, so nothing loaded from the old root lingers. A missing
// folder only warns, and loads then find no files. Types registered before this call get their
// loaders in the last step.
void ResourceFiles::Install(fs::path root) {
    State& state = Files();
    if (state.installed) Uninstall();
    std::error_code error;
    if (!fs::is_directory(root, error))
        Log::Warning("Resources: the resources folder '" + root.string() +
                     "' does not exist; pictures show magenta");
    state.root = std::move(root);
    state.installed = true;
    AddBuiltInTypes();
    for (const auto& [type, fileType] : state.types) InstallLoader(type, fileType.binding);
}

std::size_t ResourceFiles::ReleaseUnused() {
    State& state = Files();
    std::size_t released = 0;
    // Letting a sprite go can leave its texture unused: go round until nothing more goes.
    for (bool again = true; again;) {
        again = false;
        for (auto it = state.loaded.begin(); it != state.loaded.end();) {
            if (state.types.at(it->first).binding.releaseIfUnused(it->second)) {
                it = state.loaded.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void ResourceFiles::Uninstall() {
    State& state = Files();
    for (const auto& [type, fileType] : state.types) fileType.binding.setLoader({}, {});
    for (const auto& [type, path] : state.loaded) state.types.at(type).binding.forget(path);
    state.loaded.clear();
    state.installed = false;
    state.root.clear();
    state.refused.clear();
    state.standIns.clear();
    state.logged.clear();
    state.index.clear();
    state.indexRead = false;
    state.atlasFrames.clear();
    state.atlases.clear();
    state.missingAtlases.clear();
    state.atlasesRead = false;
}

bool ResourceFiles::installed() {
    return Files().installed;
}

const fs::path& ResourceFiles::root() {
    return Files().root;
}

void ResourceFiles::AddFileTypeErased(std::type_index type, std::string scope,
                                      std::vector<std::string> extensions, ErasedReader read,
                                      Binding binding) {
    State& state = Files();
    state.types[type] = FileType{
        Resources::NormalizePath(scope), std::move(extensions), std::move(read), {}, std::move(binding)};
    if (state.installed) InstallLoader(type, state.types[type].binding);
}

bool ResourceFiles::RefusedErased(std::type_index type, std::string_view path) {
    const State& state = Files();
    return state.installed && ResourceFiles::IsSafePath(path) &&
           state.refused.count(std::make_pair(type, Resources::NormalizePath(path))) != 0;
}

// Splits at both kinds of slash and refuses "." and ".." as whole parts: "a/../b" fails, "a/..b"
// passes. Empty parts, as in "a//b", are allowed. A NUL is refused because system calls would end
// the path there.
bool ResourceFiles::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == ".." || part.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> ResourceFiles::FileFor(std::string_view path, std::string_view extension) {
    if (!IsSafePath(path)) return std::nullopt;
    // The extension is appended as text, so "v1.2" with ".png" gives "v1.2.png"; replace_extension
    // would give "v1.png". Whether the file exists is left to the caller.
    return Files().root / (Resources::NormalizePath(path) + std::string(extension));
}

namespace {
// The index entry of the frame set a path is a frame of ("Wumpets/Happy/Idle/03"), or null.
const std::pair<Vector2, bool>* SetOf(std::string_view path) {
    State& state = Files();
    if (!state.indexRead) ReadIndex();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    // Looks up the part before the last slash, "Wumpets/Happy/Idle" for the example above. The
    // pointer returned stays valid until Uninstall clears the index.
    const auto it = state.index.find(path.substr(0, slash));
    return it != state.index.end() && it->second.second ? &it->second : nullptr;
}
}  // namespace

bool ResourceFiles::InFrameSet(std::string_view path) {
    return SetOf(path) != nullptr;
}

bool ResourceFiles::InAtlas(std::string_view path) {
    return AtlasFrameOf(path) != nullptr;
}

std::optional<Vector2> ResourceFiles::SpritePivot(std::string_view path) {
    State& state = Files();
    if (!state.indexRead) ReadIndex();
    // The picture's own entry comes before that of its set.
    const auto own = state.index.find(path);
    // A frame takes its set's pivot.
    const std::pair<Vector2, bool>* entry = own != state.index.end() ? &own->second : SetOf(path);
    if (entry == nullptr) return std::nullopt;
    const Vector2 fromTopLeft = entry->first;
    // The index measures y down from the top, sprites measure it up from the bottom: (0.5, 1) in
    // the index becomes (0.5, 0), the middle of the bottom edge.
    return Vector2(fromTopLeft.x, 1.0f - fromTopLeft.y);
}

// The first match wins: command line, environment, installed assets, built-in path, then folders
// near the executable. The command line is taken unchecked, so a wrong one shows up as the warning
// in Install, while an environment value that is not a folder is passed over.
fs::path ResourceFiles::ChooseRoot(const std::string& fromCommandLine, const std::string& fromEnvironment,
                                   const std::string& builtIn) {
    std::error_code error;
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (!fromEnvironment.empty()) {
        if (fs::is_directory(fromEnvironment, error)) return fromEnvironment;
        Log::Warning("Resources: WUMPETS_ASSETS_DIR '" + fromEnvironment +
                     "' is not a folder; it is ignored");
    }
    // Linux's link to the running program. If it cannot be read, folder stays empty and the places
    // relative to the executable are skipped.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path() : executable.parent_path();
    // An installed game reads its installed assets, even on the machine whose build tree it came from.
    if (!folder.empty() && fs::is_directory(folder / "../share/wumpets/Resources", error))
        return (folder / "../share/wumpets/Resources").lexically_normal();
    if (!builtIn.empty() && fs::is_directory(builtIn, error)) return builtIn;
    if (!folder.empty()) {
        for (const fs::path& candidate : {folder / "assets/Resources", folder / "../../assets/Resources"}) {
            if (fs::is_directory(candidate, error)) return candidate.lexically_normal();
        }
    }
    // Nothing was found; the built-in path is answered although it is no folder, and it may be
    // empty.
    return builtIn;
}

}  // namespace engine
