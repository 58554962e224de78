#pragma once

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/images/tga_image.h"

// A texture as the game finds it, in the game folders given (first searched
// first; see core/gamefs/search_places.h): the path is the shader's, one
// leading slash dropped, refused with ".." or "::"; each name the renderer
// tries for it in turn (core/gamefs/game_path.h), in every place. Targa and
// PCX images are read by our decoders, which take and refuse what the
// engine does; JPEG, PNG and BMP by Qt's readers. A Targa image the engine
// refuses stops the game's loading of the map there: the lookup stops too.
struct TextureLookup {
    bool found = false;
    // The texture, or null once it went to the graphics card and was let go.
    std::shared_ptr<const vexlume::RgbaImage> pixels;
    int width = 0;
    int height = 0;
    QString name;        // the name that was read (or refused): the path or another extension of it
    QString archive;     // the archive's file name; empty for a loose file
    QString file;        // the loose file's full path
    QString gameFolder;  // the game folder it came from
    QString problem;     // why there is no image, in a few words
    bool refusedByGame = false;  // the game itself stops on this file
    std::string identity;        // the same for every spelling of one file
    // The file it was read from (the loose file, or the archive) and its
    // stamp then (see FileStamp): a new stamp means new contents.
    std::string source;
    std::string sourceStamp;

    // "loose file /path/to/it" or "archive pak0.pk3 of /its/game/folder";
    // empty when not found.
    QString Where() const;
};

// What tells one version of a file from the next: its device, inode, size
// and time of change; empty when it is not there.
std::string FileStamp(const std::string& path);

// Decoded pictures by the file they came from, so that two spellings of
// one texture share one copy for as long as anyone holds it.
class DecodedImages {
public:
    std::shared_ptr<const vexlume::RgbaImage> Find(const std::string& identity);
    void Remember(const std::string& identity,
                  const std::shared_ptr<const vexlume::RgbaImage>& image);
    void Forget();

private:
    std::mutex m_mutex;
    std::map<std::string, std::weak_ptr<const vexlume::RgbaImage>> m_images;
};

// The picture in a game file's bytes, read as the engine's loader for the
// name's extension reads it; false with the reason when it cannot be.
bool DecodeGameImage(const std::string& name, const QByteArray& bytes, vexlume::RgbaImage& image,
                     QString& problem);

TextureLookup LookUpTexture(const std::vector<std::string>& gameFolders, const QString& texturePath,
                            DecodedImages* shared = nullptr);

// The textures read so far, per list of game folders and path; each is read
// once, on a thread of its own, so that whoever draws never waits on a disk.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture, or null while it is still being read (the first call
    // starts the reading; so does a call after its pixels were let go).
    std::shared_ptr<const TextureLookup> Get(const std::vector<std::string>& gameFolders,
                                             const QString& path);
    // The pixels went to the graphics card: the cache keeps what it knows of
    // the texture but not its pixels.
    void LetPixelsGo(const std::vector<std::string>& gameFolders, const QString& path);
    // Waits until every reading started has ended.
    void WaitForReadings();
    // Forgets what was read: the next Get reads the files again.
    void Clear();

private:
    static QString Key(const std::vector<std::string>& gameFolders, const QString& path);

    std::mutex m_mutex;
    std::map<QString, std::shared_ptr<const TextureLookup>> m_done;
    std::set<QString> m_pending;
    unsigned m_generation = 0;  // readings of an older generation are dropped
    DecodedImages m_decoded;
    QThreadPool m_pool;
};
