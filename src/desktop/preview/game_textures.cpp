/*
 * Finds a shader's texture the way the game would, decodes it into RGBA pixels, and caches the
 * results so drawing never waits on the disk. LookUpTexture tries each candidate name in the game
 * folders through GameFiles. It shares decoded pixels per file through DecodedImages and fills a
 * TextureLookup with the image or the reason there is none. TextureCache runs those lookups on a
 * one-thread pool, keyed by folder list and path. Get returns null until a reading finishes,
 * LetPixelsGo drops uploaded pixels, and Clear bumps a generation so earlier readings are
 * discarded.
 */
#include "desktop/preview/game_textures.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "core/gamefs/game_path.h"
#include "core/images/pcx_image.h"
#include "desktop/gamefs/game_files.h"

namespace {

// No texture file is larger; a bigger entry is damage, not an image.
constexpr std::int64_t kMaxTextureFileSize = 256LL * 1024 * 1024;

// No sends the search on to the next candidate name; Refused ends the whole lookup.
enum class Decoded { Yes, No, Refused };

// Reads the bytes as the renderer's loader for the name's extension does.
Decoded Decode(const std::string& name, const QByteArray& bytes, vexlume::RgbaImage& image,
               QString& problem) {
    const std::string kind = vexlume::ImageKind(name);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::span<const std::uint8_t> span(data, static_cast<std::size_t>(bytes.size()));
    std::string reason;
    if (kind == "tga") {
        // The engine's Targa reader stops the map's loading on a bad file.
        if (vexlume::DecodeTga(span, image, reason)) return Decoded::Yes;
        problem = QString::fromStdString(reason);
        return Decoded::Refused;
    }
    if (kind == "pcx") {
        // A PCX the decoder rejects is only No, so, unlike a Targa, the search goes on.
        if (vexlume::DecodePcx(span, image, reason)) return Decoded::Yes;
        problem = QString::fromStdString(reason);
        return Decoded::No;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt names the format "jpeg", so "jpg" is renamed; other kinds are passed as they are.
    QImageReader reader(&buffer, QByteArray::fromStdString(kind == "jpg" ? "jpeg" : kind));
    // As large as the engine reads (four bytes a pixel below 2 GiB).
    QImageReader::setAllocationLimit(2048);
    QImage decoded = reader.read();
    if (decoded.isNull() || decoded.width() == 0 || decoded.height() == 0) {
        problem = "the image cannot be read";
        return Decoded::No;
    }
    // After conversion each row holds width*4 bytes. Rows are copied one at a time through
    // constScanLine rather than assuming the QImage's row stride.
    decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
    image.width = decoded.width();
    image.height = decoded.height();
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    image.pixels.resize(row * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        std::copy_n(decoded.constScanLine(y), row,
                    image.pixels.data() + static_cast<std::size_t>(y) * row);
    return Decoded::Yes;
}

}  // namespace

bool DecodeGameImage(const std::string& name, const QByteArray& bytes, vexlume::RgbaImage& image,
                     QString& problem) {
    return Decode(name, bytes, image, problem) == Decoded::Yes;
}

// Joins device, inode, size, and modification and status-change times to the nanosecond with
// colons. A failing stat gives an empty string.
std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

QString TextureLookup::Where() const {
    if (!found) return {};
    return archive.isEmpty() ? "loose file " + file : "archive " + archive + " of " + gameFolder;
}

// Entries are weak pointers, so a hit returns the image only while another owner still holds it.
// An expired entry is erased and null is returned.
std::shared_ptr<const vexlume::RgbaImage> DecodedImages::Find(const std::string& identity) {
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
                             const std::shared_ptr<const vexlume::RgbaImage>& image) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Expired entries are swept before adding, so the map holds only images still alive plus the
    // new one.
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it->second.expired() ? m_images.erase(it) : std::next(it);
    m_images[identity] = image;
}

TextureLookup LookUpTexture(const std::vector<std::string>& gameFolders, const QString& texturePath,
                            DecodedImages* shared) {
    TextureLookup result;
    if (texturePath.trimmed().isEmpty()) {
        result.problem = "the effect names no texture";
        return result;
    }
    if (gameFolders.empty()) {
        result.problem = "no game folder is set";
        return result;
    }
    std::string refused;
    // A path the game refuses is reported as refused without touching the disk.
    const std::optional<std::string> qpath = vexlume::GameQPath(texturePath.toStdString(), refused);
    if (!qpath) {
        result.problem = QString::fromStdString(refused);
        result.refusedByGame = true;
        return result;
    }
    const GameFiles files(gameFolders);
    QStringList archiveProblems;
    QString firstProblem;
    // The first candidate that is found and decodes wins. Failures only record the earliest
    // problem, which is reported if nothing succeeds.
    for (const std::string& name : vexlume::ImageNameCandidates(*qpath)) {
        const std::optional<GameFiles::Location> at = files.Locate(name, &archiveProblems);
        if (!at) continue;
        const QString where =
            QString::fromStdString(name) +
            (files.ArchiveName(*at).isEmpty() ? "" : " in " + files.ArchiveName(*at));
        // Looked up by the file's identity, so another spelling of the same file reuses its
        // pixels.
        std::shared_ptr<const vexlume::RgbaImage> pixels =
            shared != nullptr ? shared->Find(at->identity) : nullptr;
        QString problem;
        if (!pixels) {
            QByteArray bytes;
            auto image = std::make_shared<vexlume::RgbaImage>();
            // A failed read, such as an entry over 256 MiB, counts as No, so the search moves on.
            const Decoded decoded = files.Read(*at, bytes, problem, kMaxTextureFileSize)
                                        ? Decode(name, bytes, *image, problem)
                                        : Decoded::No;
            if (decoded == Decoded::Refused) {
                result.problem = where + ": " + problem + " (the game stops loading the map here)";
                result.refusedByGame = true;
                result.name = QString::fromStdString(name);
                return result;
            }
            if (decoded == Decoded::No) {
                if (firstProblem.isEmpty()) firstProblem = where + ": " + problem;
                continue;
            }
            pixels = std::move(image);
            if (shared != nullptr) shared->Remember(at->identity, pixels);
        }
        result.found = true;
        result.width = pixels->width;
        result.height = pixels->height;
        result.pixels = std::move(pixels);
        result.name = QString::fromStdString(name);
        result.archive = files.ArchiveName(*at);
        result.file = files.LooseFile(*at);
        result.gameFolder = QString::fromStdString(files.Places()[at->place].gameFolder);
        result.identity = at->identity;
        result.source = at->file;
        result.sourceStamp = FileStamp(at->file);
        return result;
    }
    // When nothing was read, the problem is the earliest decode failure or "not found in" the
    // folders, followed by any archive problems collected by Locate.
    result.problem =
        firstProblem.isEmpty() ? "not found in " + FolderList(gameFolders) : firstProblem;
    if (!archiveProblems.isEmpty()) result.problem += "; " + archiveProblems.join("; ");
    return result;
}

// A single thread, so at most one lookup reads the disk at a time.
TextureCache::TextureCache() { m_pool.setMaxThreadCount(1); }

// A running lookup uses this object's mutex and maps, so it must end before they are destroyed.
TextureCache::~TextureCache() { m_pool.waitForDone(); }

// Folders each end with character 1 and the path follows a 0, so ["a","b"] and ["ab"] with path p
// give "a\1b\1\0p" and "ab\1\0p".
QString TextureCache::Key(const std::vector<std::string>& gameFolders, const QString& path) {
    QString key;
    for (const std::string& folder : gameFolders) key += QString::fromStdString(folder) + QChar(1);
    return key + QChar(0) + path;
}

std::shared_ptr<const TextureLookup> TextureCache::Get(const std::vector<std::string>& gameFolders,
                                                       const QString& path) {
    const QString key = Key(gameFolders, path);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_done.find(key); it != m_done.end()) {
        // A not-found result is kept, as reading again would find nothing; a found one whose
        // pixels were let go is dropped and read again.
        if (!it->second->found || it->second->pixels) return it->second;
        m_done.erase(it);  // its pixels were let go: read them again
    }
    // Only the first call for a key starts a reading; later calls while it runs just get null.
    if (m_pending.insert(key).second) {
        // If Clear runs before this reading ends, the generation differs and the result is not
        // stored in the emptied map.
        const unsigned generation = m_generation;
        m_pool.start([this, key, gameFolders, path, generation] {
            // The lookup runs without the lock, so the other methods are not held up by the disk;
            // only storing the result takes it.
            auto lookup =
                std::make_shared<const TextureLookup>(LookUpTexture(gameFolders, path, &m_decoded));
            std::lock_guard<std::mutex> done(m_mutex);
            if (generation != m_generation) return;
            m_done[key] = std::move(lookup);
            m_pending.erase(key);
        });
    }
    return nullptr;
}

void TextureCache::LetPixelsGo(const std::vector<std::string>& gameFolders, const QString& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_done.find(Key(gameFolders, path));
    if (it == m_done.end() || !it->second->pixels) return;
    // Entries are const and shared, so a copy without pixels replaces the entry; holders of the
    // old pointer keep their pixels.
    auto without = std::make_shared<TextureLookup>(*it->second);
    without->pixels.reset();
    it->second = std::move(without);
}

void TextureCache::WaitForReadings() { m_pool.waitForDone(); }

void TextureCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_generation;
    m_done.clear();
    // Pending keys are cleared too, so the next Get starts a fresh reading while the old one's
    // result is dropped.
    m_pending.clear();
    // A file read again may hold new pixels: no decoded copy is reused.
    m_decoded.Forget();
}
