/*
 * Finds a texture's image among the game's files the way the engine does, and decodes it for
 * display, possibly already halved. LookUpTexture tries each name from ImageNameCandidates through
 * GameFiles::Locate and reads the first one found. It then either gathers the picture's facts
 * only, reports a size the engine refuses, or decodes it through DecodeAsRead. DecodedImages
 * shares decoded pixels by file identity and reading key through weak pointers, so pixels last
 * only while someone holds them. TextureCache runs lookups on one worker thread started by the
 * first Get; Get answers null until a result is done, and Clear raises a generation so that
 * readings already queued or running drop their results.
 */
#include "core/gamefs/texture_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>

#include "core/engine/texture_levels.h"
#include "core/gamefs/game_files.h"
#include "core/gamefs/game_path.h"
#include "core/images/game_image.h"

namespace vexlume {

namespace {

// No texture file is larger; a bigger entry is damage, not an image.
constexpr std::int64_t kMaxTextureFileSize = 256LL * 1024 * 1024;

// Whether the engine refuses the picture as it makes its texture of it with
// `upload`, for its size (see core/engine/texture_levels.h), as its header
// gives it; with the engine's reason.
bool RefusedForItsSize(const std::string& kind, std::span<const std::uint8_t> bytes,
                       const TextureUploadOptions& upload, std::string& problem) {
    int width = 0;
    int height = 0;
    int levelWidth = 0;
    int levelHeight = 0;
    // When the header's size cannot be read the picture is not refused here; decoding decides
    // later.
    return GameImageSize(kind, bytes, width, height) &&
           !EngineTextureSize(width, height, upload, levelWidth, levelHeight, problem);
}

// Rows halved as they come, for a picture of the size its header gave.
class ReducingRows : public PictureRows {
public:
    ReducingRows(int width, int height, int times)
        : m_width(width), m_height(height), m_reducer(width, height, times) {}
    // A reader that reports another size than the header's has its rows ignored, and Take then
    // gives null.
    void Size(int width, int height) override { m_sized = width == m_width && height == m_height; }
    void Row(int y, const std::uint8_t* pixels) override {
        if (m_sized) m_reducer.Row(y, pixels);
    }
    // The picture halved, or null when the reader's size was not the
    // header's.
    std::shared_ptr<RgbaImage> Take() {
        return m_sized ? std::make_shared<RgbaImage>(m_reducer.Take()) : nullptr;
    }

private:
    int m_width;
    int m_height;
    bool m_sized = false;
    ChainReducer m_reducer;
};

// The picture, decoded as `reading` says, into `decoded`.
Decoded DecodeAsRead(const std::string& kind, std::span<const std::uint8_t> bytes,
                     const TextureReading& reading, DecodedImages::Decoded& decoded,
                     std::string& problem) {
    int width = 0;
    int height = 0;
    int firstWidth = 0;
    int firstHeight = 0;
    // The reason is not needed: with reduce set, LookUpTexture has already tested this same size
    // rule.
    std::string unused;
    if (reading.reduce && GameImageSize(kind, bytes, width, height) &&
        EngineTextureSize(width, height, reading.upload, firstWidth, firstHeight, unused)) {
        decoded.upload = reading.upload;
        decoded.upload.skipLevels = LevelsNeverSampled(reading.finestStep, firstWidth, firstHeight);
        // With no halvings there is nothing to gain, and the picture is decoded whole below.
        const int halvings = ChainHalvings(width, height, decoded.upload);
        if (halvings > 0) {
            ReducingRows rows(width, height, halvings);
            const Decoded result = ReadGameImageRows(kind, bytes, rows, problem);
            // A read that fails is returned as it is; it is not tried again whole.
            if (result != Decoded::Yes) return result;
            // Null here means the reader's size disagreed with the header's; the picture is then
            // decoded whole below.
            if (auto pixels = rows.Take()) {
                decoded.pixels = std::move(pixels);
                decoded.width = width;
                decoded.height = height;
                decoded.halved = halvings;
                return Decoded::Yes;
            }
        }
    }
    auto image = std::make_shared<RgbaImage>();
    const Decoded result = DecodeGameImage(kind, bytes, *image, problem);
    if (result != Decoded::Yes) return result;
    decoded.width = image->width;
    decoded.height = image->height;
    decoded.halved = 0;
    decoded.pixels = std::move(image);
    return Decoded::Yes;
}

}  // namespace

std::string MissingTextureText(const std::string& texture, const std::string& problem) {
    // An empty texture name drops out, giving "Missing texture: " followed by the problem.
    return "Missing texture" + (texture.empty() ? std::string() : " " + texture) + ": " + problem;
}

std::string TextureReading::Key() const {
    // Readings without reduce share one empty key. "%a" prints the double exactly, so two
    // different steps never share a key.
    if (!reduce) return {};
    char step[32];
    std::snprintf(step, sizeof step, "%a", finestStep);
    return std::to_string(upload.picmip) + " " + std::to_string(upload.maxTextureSize) + " " +
           std::to_string(upload.skipLevels) + " " + step;
}

std::string FileStamp(const std::string& path) {
    struct stat st {};
    // A file that cannot be stat'ed has an empty stamp.
    if (::stat(path.c_str(), &st) != 0) return {};
    return FileStampOf(st);
}

std::string TextureLookup::Where() const {
    if (!found) return {};
    return archive.empty() ? "loose file " + file : "archive " + archive + " of " + gameFolder;
}

DecodedImages::Decoded DecodedImages::Find(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_images.find(key);
    if (it == m_images.end()) return {};
    // Locking the weak pointer gives null once every holder has let the pixels go; that entry is
    // then erased, and the caller sees no pixels.
    Decoded found{it->second.pixels.lock(), it->second.width, it->second.height, it->second.upload,
                  it->second.halved};
    if (!found.pixels) m_images.erase(it);
    return found;
}

void DecodedImages::Forget() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_images.clear();
}

void DecodedImages::Remember(const std::string& key, const Decoded& decoded) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it->second.pixels.expired() ? m_images.erase(it) : std::next(it);
    m_images[key] = {decoded.pixels, decoded.width, decoded.height, decoded.upload, decoded.halved};
}

TextureLookup LookUpTexture(const std::vector<std::string>& gameFolders,
                            const std::string& texturePath, DecodedImages* shared, bool factsOnly,
                            const TextureReading& reading) {
    TextureLookup result;
    // A name of only blanks counts as none.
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
    // The size the engine refuses as it makes its texture: with the card's
    // largest texture when the reading knows it, or else as no card limits
    // it (the picture's own rules alone).
    TextureUploadOptions sizeRule = reading.upload;
    if (!reading.reduce) sizeRule = {0, std::numeric_limits<int>::max(), 0};
    // The search places are listed anew for each lookup, so an archive added on disk is seen on
    // the next one.
    const GameFiles files(gameFolders);
    std::vector<std::string> archiveProblems;
    std::string firstProblem;
    // Candidates go in the renderer's order: one that fails to read or decode passes on to the
    // next, while a refused one ends the search.
    for (const std::string& name : ImageNameCandidates(*qpath)) {
        const std::optional<GameFiles::Location> at = files.Locate(name, &archiveProblems);
        if (!at) continue;
        const std::string archive = files.ArchiveName(*at);
        // The name, and the archive it is in.
        std::string where = name;
        if (!archive.empty()) where.append(" in ").append(archive);
        // The same file read the same way shares one decoded copy, whatever name or folder list
        // reached it.
        const std::string sharedKey = at->identity + "\n" + reading.Key();
        DecodedImages::Decoded decodedImage =
            shared != nullptr && !factsOnly ? shared->Find(sharedKey) : DecodedImages::Decoded{};
        ImageFacts facts;
        if (!decodedImage.pixels) {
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
                    } else if (RefusedForItsSize(kind, bytes, sizeRule, problem)) {
                        // The engine decodes such a picture whole, then refuses it
                        // as it makes its texture; whether it decodes at all is
                        // learnt as its facts are, without holding it.
                        std::string unread;
                        // The facts' own problem goes into `unread`, so that on success `problem`
                        // keeps the size reason given by RefusedForItsSize.
                        decoded = GameImageFacts(kind, bytes, facts, unread);
                        if (decoded == Decoded::Yes)
                            decoded = Decoded::Refused;
                        else
                            problem = unread;
                    } else {
                        decoded = DecodeAsRead(kind, bytes, reading, decodedImage, problem);
                    }
                }
            }
            if (decoded == Decoded::Refused) {
                // Refusal ends the lookup at once with this name; later candidates are not tried,
                // as the game does not try them either.
                result.problem = where;
                result.problem.append(": ").append(problem);
                result.problem += " (the game stops loading the map here)";
                result.refusedByGame = true;
                result.name = name;
                return result;
            }
            if (decoded == Decoded::No) {
                // Only the first failing candidate is reported; `where` is not used again after
                // this.
                if (firstProblem.empty()) firstProblem = where.append(": ").append(problem);
                continue;
            }
            // Only pixels made here are shared; a facts-only result has none to share.
            if (shared != nullptr && decodedImage.pixels) shared->Remember(sharedKey, decodedImage);
        }
        result.found = true;
        if (decodedImage.pixels) {
            result.width = decodedImage.width;
            result.height = decodedImage.height;
            result.upload = decodedImage.upload;
            result.halved = decodedImage.halved;
        } else {
            result.width = facts.width;
            result.height = facts.height;
            result.anyTranslucentPixel = facts.anyTranslucentPixel;
        }
        result.pixels = std::move(decodedImage.pixels);
        result.name = name;
        result.archive = archive;
        result.file = files.LooseFile(*at);
        result.gameFolder = files.Places()[at->place].gameFolder;
        result.identity = at->identity;
        result.source = at->file;
        result.sourceStamp = FileStamp(at->file);
        return result;
    }
    // The first candidate that failed is reported rather than "not found"; archives that could not
    // be opened are always added after it.
    result.problem =
        firstProblem.empty() ? "not found in " + FolderList(gameFolders) : firstProblem;
    for (const std::string& problem : archiveProblems) result.problem += "; " + problem;
    return result;
}

// The thread starts with the first reading: a cache that reads nothing
// costs none, and a window that makes one at its start does not wait on
// the thread's creation.
TextureCache::TextureCache() = default;

// Clearing the queue under the lock lets the worker stop after the reading in progress; the join
// waits for that reading, whose closure uses this cache.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void TextureCache::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The lock is released while waiting and while a reading runs, so Get can queue more
        // readings meanwhile.
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        std::function<void()> reading = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        reading();
        lock.lock();
        m_busy = false;
        // Idle is signalled only when no reading is left, which is what WaitForReadings waits for.
        if (m_queue.empty()) m_idle.notify_all();
    }
}

std::string TextureCache::Key(const std::vector<std::string>& gameFolders, const std::string& path,
                              const TextureReading& reading) {
    std::string key;
    // The separators keep the folder lists ["ab"] and ["a", "b"] apart, and keep the folders, the
    // path and the reading key apart from each other.
    for (const std::string& folder : gameFolders) key += folder + '\x01';
    return key + '\0' + path + '\0' + reading.Key();
}

std::shared_ptr<const TextureLookup> TextureCache::Get(const std::vector<std::string>& gameFolders,
                                                       const std::string& path,
                                                       const TextureReading& reading) {
    const std::string key = Key(gameFolders, path, reading);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_done.find(key); it != m_done.end()) {
        // A found result without pixels is one whose pixels LetPixelsGo dropped; a not-found
        // result is kept and returned as it is.
        if (!it->second->found || it->second->pixels) return it->second;
        m_done.erase(it);  // its pixels were let go: read them again
    }
    // The pending set keeps a key from being queued twice while its reading waits or runs.
    if (m_pending.insert(key).second) {
        const unsigned generation = m_generation;
        // The closure holds copies of its arguments; LookUpTexture runs without the lock, which is
        // taken again only to store the result.
        m_queue.push_back([this, key, gameFolders, path, reading, generation] {
            auto lookup = std::make_shared<const TextureLookup>(
                LookUpTexture(gameFolders, path, &m_decoded, false, reading));
            std::lock_guard<std::mutex> done(m_mutex);
            // A Clear since queuing has raised the generation: the result is dropped and the key,
            // already cleared from pending, may be queued anew.
            if (generation != m_generation) return;
            m_done[key] = std::move(lookup);
            m_pending.erase(key);
        });
        if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
        m_wake.notify_one();
    }
    // Null means not yet: the caller asks again later.
    return nullptr;
}

void TextureCache::LetPixelsGo(const std::vector<std::string>& gameFolders, const std::string& path,
                               const TextureReading& reading) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_done.find(Key(gameFolders, path, reading));
    if (it == m_done.end() || !it->second->pixels) return;
    // The stored lookup is replaced by a copy rather than changed, since callers may hold the
    // shared const one; they keep its pixels.
    auto without = std::make_shared<TextureLookup>(*it->second);
    without->pixels.reset();
    it->second = std::move(without);
}

void TextureCache::WaitForReadings() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // When nothing was ever queued the wait returns at once.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void TextureCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Readings queued before this still run, but the generation they captured no longer matches,
    // so their results are dropped.
    ++m_generation;
    m_done.clear();
    m_pending.clear();
    // A file read again may hold new pixels: no decoded copy is reused.
    m_decoded.Forget();
}

}  // namespace vexlume
