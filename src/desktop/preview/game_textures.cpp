#include "desktop/preview/game_textures.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/preview/tga_image.h"

namespace {

// No texture is larger; a bigger entry is damage, not an image.
constexpr qint64 kMaxTextureFileSize = 256LL * 1024 * 1024;

const char* const kExtensions[] = {"png", "tga", "jpg", "jpeg"};

// The names to try, the given one first.
std::vector<QString> CandidateNames(const QString& path) {
    QString name = path;
    name.replace('\\', '/');
    const int slash = static_cast<int>(name.lastIndexOf('/'));
    const int dot = static_cast<int>(name.lastIndexOf('.'));
    const bool hasExtension = dot > slash + 1 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    std::vector<QString> names;
    if (hasExtension) names.push_back(name);
    for (const char* other : kExtensions)
        if (extension.compare(QLatin1String(other), Qt::CaseInsensitive) != 0)
            names.push_back(base + '.' + QLatin1String(other));
    return names;
}

class Archive {
public:
    explicit Archive(const QString& path) : m_name(QFileInfo(path).fileName()) {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~Archive() {
        if (m_zip != nullptr) zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    Archive(Archive&& other) noexcept : m_name(other.m_name), m_zip(other.m_zip) {
        other.m_zip = nullptr;
    }
    Archive& operator=(Archive&&) = delete;

    const QString& Name() const { return m_name; }
    bool IsOpen() const { return m_zip != nullptr; }

    // The entry's bytes; false when it is not there or cannot be read.
    bool Read(const QString& entry, QByteArray& bytes, QString& problem) const {
        if (m_zip == nullptr) return false;
        // The game matches names in its archives in any letter case.
        const zip_int64_t index =
            zip_name_locate(m_zip, entry.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        if (index < 0) return false;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) ||
            stat.size > static_cast<zip_uint64_t>(kMaxTextureFileSize)) {
            problem = "it is damaged or too large in " + m_name;
            return true;
        }
        zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (file == nullptr) {
            problem = "it cannot be unpacked from " + m_name;
            return true;
        }
        bytes.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (got != static_cast<zip_int64_t>(stat.size)) {
            bytes.clear();
            problem = "it cannot be unpacked from " + m_name;
        }
        return true;
    }

private:
    QString m_name;
    zip_t* m_zip = nullptr;
};

bool Decode(const QString& name, const QByteArray& bytes, QImage& image, QString& problem) {
    if (name.endsWith(".tga", Qt::CaseInsensitive)) {
        vexlume::RgbaImage rgba;
        std::string reason;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        if (!vexlume::DecodeTga({data, static_cast<std::size_t>(bytes.size())}, rgba, reason)) {
            problem = QString::fromStdString(reason);
            return false;
        }
        image = QImage(rgba.width, rgba.height, QImage::Format_RGBA8888);
        const std::size_t row = static_cast<std::size_t>(rgba.width) * 4;
        for (int y = 0; y < rgba.height; ++y)
            std::copy_n(rgba.pixels.data() + static_cast<std::size_t>(y) * row, row,
                        image.scanLine(y));
        return true;
    }
    image = QImage::fromData(bytes);
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        problem = "the image cannot be read";
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    return true;
}

}  // namespace

QString TextureLookup::Where() const {
    if (!found) return {};
    return archive.isEmpty() ? "loose file " + file : "archive " + archive;
}

TextureLookup LookUpTexture(const QString& gameFolder, const QString& texturePath) {
    TextureLookup result;
    if (texturePath.trimmed().isEmpty()) {
        result.problem = "the effect names no texture";
        return result;
    }
    if (gameFolder.isEmpty() || !QFileInfo(gameFolder).isDir()) {
        result.problem = gameFolder.isEmpty() ? "no game folder is set"
                                              : "the game folder " + gameFolder + " does not exist";
        return result;
    }
    const QDir folder(gameFolder);
    QStringList archiveNames = folder.entryList({"*.pk3"}, QDir::Files | QDir::Readable);
    std::sort(archiveNames.begin(), archiveNames.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    std::vector<Archive> archives;
    archives.reserve(static_cast<std::size_t>(archiveNames.size()));
    for (auto it = archiveNames.crbegin(); it != archiveNames.crend(); ++it)
        archives.emplace_back(folder.filePath(*it));

    QString firstProblem;
    for (const QString& name : CandidateNames(texturePath)) {
        QByteArray bytes;
        QString problem;
        bool present = false;
        QString archive;
        QString file;
        const QFileInfo loose(folder.filePath(name));
        if (loose.isFile()) {
            present = true;
            file = loose.absoluteFilePath();
            QFile in(file);
            if (loose.size() > kMaxTextureFileSize)
                problem = "it is too large";
            else if (!in.open(QIODevice::ReadOnly))
                problem = "it cannot be opened: " + in.errorString();
            else
                bytes = in.readAll();
        } else {
            for (const Archive& a : archives) {
                if (a.Read(name, bytes, problem)) {
                    present = true;
                    archive = a.Name();
                    break;
                }
            }
        }
        if (!present) continue;
        QImage image;
        if (problem.isEmpty() && Decode(name, bytes, image, problem)) {
            result.found = true;
            result.image = std::move(image);
            result.name = name;
            result.archive = archive;
            result.file = file;
            return result;
        }
        if (firstProblem.isEmpty())
            firstProblem =
                name + (archive.isEmpty() ? QString() : " in " + archive) + ": " + problem;
    }
    result.problem = firstProblem.isEmpty() ? "not found in " + gameFolder : firstProblem;
    return result;
}

TextureCache::TextureCache() { m_pool.setMaxThreadCount(1); }

TextureCache::~TextureCache() { m_pool.waitForDone(); }

std::shared_ptr<const TextureLookup> TextureCache::Get(const QString& gameFolder,
                                                       const QString& path) {
    const QString key = gameFolder + QChar(0) + path;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_done.find(key); it != m_done.end()) return it->second;
    if (m_pending.insert(key).second) {
        const unsigned generation = m_generation;
        m_pool.start([this, key, gameFolder, path, generation] {
            auto lookup = std::make_shared<const TextureLookup>(LookUpTexture(gameFolder, path));
            std::lock_guard<std::mutex> done(m_mutex);
            if (generation != m_generation) return;
            m_done[key] = std::move(lookup);
            m_pending.erase(key);
        });
    }
    return nullptr;
}

void TextureCache::WaitForReadings() { m_pool.waitForDone(); }

void TextureCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_generation;
    m_done.clear();
    m_pending.clear();
}
