#include "core/gamefs/texture_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <span>

#include "core/engine/texture_levels.h"
#include "core/gamefs/game_files.h"
#include "core/gamefs/game_path.h"
#include "core/images/game_image.h"

namespace vexlume {

namespace {

// No texture file is larger; a bigger entry is damage, not an image.
constexpr std::int64_t kMaxTextureFileSize = 256LL * 1024 * 1024;

// Whether the engine refuses the picture as it makes its texture of it, for
// its size (see core/engine/texture_levels.h), as its header gives it; with
// the engine's reason.
bool RefusedForItsSize(const std::string& kind, std::span<const std::uint8_t> bytes,
                       std::string& problem) {
    int width = 0;
    int height = 0;
    int levelWidth = 0;
    int levelHeight = 0;
    return GameImageSize(kind, bytes, width, height) &&
           !EngineTextureSize(width, height, {}, levelWidth, levelHeight, problem);
}

}  // namespace

std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

std::string TextureLookup::Where() const {
    if (!found) return {};
    return archive.empty() ? "loose file " + file : "archive " + archive + " of " + gameFolder;
}

std::shared_ptr<const RgbaImage> DecodedImages::Find(const std::string& identity) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_images.find(identity);
    if (it == m_images.end()) return nullptr;
    auto image = it->second.lock();
    if (!image) m_images.erase(it);
    return image;
}

void DecodedImages::Forget() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images.clear();
}

void DecodedImages::Remember(const std::string& identity,
                             const std::shared_ptr<const RgbaImage>& image) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it->second.expired() ? m_images.erase(it) : std::next(it);
    m_images[identity] = image;
}

TextureLookup LookUpTexture(const std::vector<std::string>& gameFolders,
                            const std::string& texturePath, DecodedImages* shared, bool factsOnly) {
    TextureLookup result;
    if (texturePath.find_first_not_of(" \t\r\n") == std::string::npos) {
        result.problem = "the effect names no texture";
        return result;
    }
    if (gameFolders.empty()) {
        result.problem = "no game folder is set";
        return result;
    }
    std::string refused;
    const std::optional<std::string> qpath = GameQPath(texturePath, refused);
    if (!qpath) {
        result.problem = refused;
        result.refusedByGame = true;
        return result;
    }
    const GameFiles files(gameFolders);
    std::vector<std::string> archiveProblems;
    std::string firstProblem;
    for (const std::string& name : ImageNameCandidates(*qpath)) {
        const std::optional<GameFiles::Location> at = files.Locate(name, &archiveProblems);
        if (!at) continue;
        const std::string archive = files.ArchiveName(*at);
        // The name, and the archive it is in.
        std::string where = name;
        if (!archive.empty()) where.append(" in ").append(archive);
        std::shared_ptr<const RgbaImage> pixels =
            shared != nullptr && !factsOnly ? shared->Find(at->identity) : nullptr;
        ImageFacts facts;
        if (!pixels) {
            std::string problem;
            Decoded decoded = Decoded::No;
            {
                // The file's bytes go as soon as the picture is made of them:
                // never more than one decoded copy besides them.
                Bytes bytes;
                if (files.Read(*at, bytes, problem, kMaxTextureFileSize)) {
                    const std::string kind = ImageKind(name);
                    if (factsOnly) {
                        decoded = GameImageFacts(kind, bytes, facts, problem);
                    } else if (RefusedForItsSize(kind, bytes, problem)) {
                        // The engine decodes such a picture whole, then refuses it
                        // as it makes its texture; whether it decodes at all is
                        // learnt as its facts are, without holding it.
                        std::string unread;
                        decoded = GameImageFacts(kind, bytes, facts, unread);
                        if (decoded == Decoded::Yes)
                            decoded = Decoded::Refused;
                        else
                            problem = unread;
                    } else {
                        auto image = std::make_shared<RgbaImage>();
                        decoded = DecodeGameImage(kind, bytes, *image, problem);
                        if (decoded == Decoded::Yes) pixels = std::move(image);
                    }
                }
            }
            if (decoded == Decoded::Refused) {
                result.problem = where;
                result.problem.append(": ").append(problem);
                result.problem += " (the game stops loading the map here)";
                result.refusedByGame = true;
                result.name = name;
                return result;
            }
            if (decoded == Decoded::No) {
                if (firstProblem.empty()) firstProblem = where.append(": ").append(problem);
                continue;
            }
            if (shared != nullptr && pixels) shared->Remember(at->identity, pixels);
        }
        result.found = true;
        if (pixels) {
            result.width = pixels->width;
            result.height = pixels->height;
        } else {
            result.width = facts.width;
            result.height = facts.height;
            result.anyTranslucentPixel = facts.anyTranslucentPixel;
        }
        result.pixels = std::move(pixels);
        result.name = name;
        result.archive = archive;
        result.file = files.LooseFile(*at);
        result.gameFolder = files.Places()[at->place].gameFolder;
        result.identity = at->identity;
        result.source = at->file;
        result.sourceStamp = FileStamp(at->file);
        return result;
    }
    result.problem =
        firstProblem.empty() ? "not found in " + FolderList(gameFolders) : firstProblem;
    for (const std::string& problem : archiveProblems) result.problem += "; " + problem;
    return result;
}

TextureCache::TextureCache() : m_worker([this] { Work(); }) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

void TextureCache::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        std::function<void()> reading = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        reading();
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
}

std::string TextureCache::Key(const std::vector<std::string>& gameFolders,
                              const std::string& path) {
    std::string key;
    for (const std::string& folder : gameFolders) key += folder + '\x01';
    return key + '\0' + path;
}

std::shared_ptr<const TextureLookup> TextureCache::Get(const std::vector<std::string>& gameFolders,
                                                       const std::string& path) {
    const std::string key = Key(gameFolders, path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_done.find(key); it != m_done.end()) {
        if (!it->second->found || it->second->pixels) return it->second;
        m_done.erase(it);  // its pixels were let go: read them again
    }
    if (m_pending.insert(key).second) {
        const unsigned generation = m_generation;
        m_queue.push_back([this, key, gameFolders, path, generation] {
            auto lookup =
                std::make_shared<const TextureLookup>(LookUpTexture(gameFolders, path, &m_decoded));
            std::lock_guard<std::mutex> done(m_mutex);
            if (generation != m_generation) return;
            m_done[key] = std::move(lookup);
            m_pending.erase(key);
        });
        m_wake.notify_one();
    }
    return nullptr;
}

void TextureCache::LetPixelsGo(const std::vector<std::string>& gameFolders,
                               const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_done.find(Key(gameFolders, path));
    if (it == m_done.end() || !it->second->pixels) return;
    auto without = std::make_shared<TextureLookup>(*it->second);
    without->pixels.reset();
    it->second = std::move(without);
}

void TextureCache::WaitForReadings() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void TextureCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_generation;
    m_done.clear();
    m_pending.clear();
    // A file read again may hold new pixels: no decoded copy is reused.
    m_decoded.Forget();
}

}  // namespace vexlume
