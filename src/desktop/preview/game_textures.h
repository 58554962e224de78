#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// A texture as the game finds it: its path is relative to the game folder;
// loose files come first, then the folder's .pk3 archives from the last
// name in sort order to the first. When the named file is missing or cannot
// be read, the same name is tried with the other extensions the engine
// reads (.png, .tga, .jpg, .jpeg, in that order). Targa images are read by
// our own decoder, JPEG and PNG by Qt's readers.
struct TextureLookup {
    bool found = false;  // `image` holds the texture
    QImage image;        // 32-bit RGBA, top row first
    QString name;        // the name that was read: the path or another extension of it
    QString archive;     // the archive's file name; empty for a loose file
    QString file;        // the loose file's full path
    QString problem;     // why there is no image, in a few words

    // "loose file /path/to/it" or "archive pak0.pk3"; empty when not found.
    QString Where() const;
};

TextureLookup LookUpTexture(const QString& gameFolder, const QString& texturePath);

// The textures read so far, per game folder and path; each is read once, on
// a thread of its own, so that whoever draws never waits on a disk.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture, or null while it is still being read (the first call
    // starts the reading).
    std::shared_ptr<const TextureLookup> Get(const QString& gameFolder, const QString& path);
    // Waits until every reading started has ended.
    void WaitForReadings();
    // Forgets what was read: the next Get reads the files again.
    void Clear();

private:
    std::mutex m_mutex;
    std::map<QString, std::shared_ptr<const TextureLookup>> m_done;
    std::set<QString> m_pending;
    unsigned m_generation = 0;  // readings of an older generation are dropped
    QThreadPool m_pool;
};
