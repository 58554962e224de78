#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/texture_levels.h"
#include "core/images/rgba_image.h"

// A texture as the game finds it, in the game folders given (first searched
// first; see core/gamefs/search_places.h): the path is the shader's, one
// leading slash dropped, refused with ".." or "::"; each name the renderer
// tries for it in turn (core/gamefs/game_path.h), in every place, by its
// bytes as the shader holds them. Pictures are read as the engine's loader
// for their kind reads them (core/images/game_image.h). A picture the engine
// refuses stops the game's loading of the map there: the lookup stops too;
// so does one whose size the engine refuses as it makes its texture of it
// (core/engine/texture_levels.h), learnt without holding the picture.
namespace vexlume {

// How the Game View takes a texture's picture, when `reduce`: it makes the
// engine's chain of levels of it with `upload` (the players' reduction, the
// graphics card's largest texture), and its texture coordinates move at
// least `finestStep` from pixel to pixel wherever it is drawn
// (core/preview/texture_detail.h; 0 when that is not known). The levels no
// pixel samples are left out (TextureUploadOptions::skipLevels), and a
// picture whose sides are powers of two is halved as it is read down to
// the first level kept: it is never held larger than that. Without
// `reduce`, the picture is read whole.
struct TextureReading {
    bool reduce = false;
    TextureUploadOptions upload;
    double finestStep = 0.0;
    // The same for every reading that reads the same.
    std::string Key() const;
};

struct TextureLookup {
    bool found = false;
    // The texture, or null once it went to the graphics card and was let
    // go (or when only its facts were asked for).
    std::shared_ptr<const RgbaImage> pixels;
    int width = 0;  // the picture's, whatever the pixels held
    int height = 0;
    // For a reading that reduces: the levels of the chain left out (the
    // options the levels are made with) and how many times the pixels were
    // halved as they were read (EngineTextureLevelsOfReduced makes the
    // levels of them).
    TextureUploadOptions upload;
    int halved = 0;
    bool anyTranslucentPixel = false;  // told only when only the facts were asked for
    std::string name;  // the name that was read (or refused): the path or another extension of it
    std::string archive;         // the archive's file name; empty for a loose file
    std::string file;            // the loose file's full path
    std::string gameFolder;      // the game folder it came from
    std::string problem;         // why there is no image, in a few words
    bool refusedByGame = false;  // the game itself stops on this file
    std::string identity;        // the same for every spelling of one file
    // The file it was read from (the loose file, or the archive) and its
    // stamp then (see FileStamp): a new stamp means new contents.
    std::string source;
    std::string sourceStamp;

    // "loose file /path/to/it" or "archive pak0.pk3 of /its/game/folder";
    // empty when not found.
    std::string Where() const;
};

// "Missing texture PATH: why", as the Game View's notice and the Game Check
// say it; without a path (the effect names none), "Missing texture: why".
std::string MissingTextureText(const std::string& texture, const std::string& problem);

// What tells one version of a file from the next: its device, inode, size
// and times of change; empty when it is not there.
std::string FileStamp(const std::string& path);

// Decoded pictures by the file they came from (and the reading that read
// them), so that two spellings of one texture share one copy for as long as
// anyone holds it.
class DecodedImages {
public:
    struct Decoded {
        std::shared_ptr<const RgbaImage> pixels;
        int width = 0;  // the picture's
        int height = 0;
        TextureUploadOptions upload;
        int halved = 0;
    };
    Decoded Find(const std::string& key);
    void Remember(const std::string& key, const Decoded& decoded);
    void Forget();

private:
    struct Held {
        std::weak_ptr<const RgbaImage> pixels;
        int width = 0;
        int height = 0;
        TextureUploadOptions upload;
        int halved = 0;
    };
    std::mutex m_mutex;
    std::map<std::string, Held> m_images;
};

// The texture, decoded (as `reading` says); or with `factsOnly`, its size
// and whether any pixel is translucent, learnt without keeping the picture.
TextureLookup LookUpTexture(const std::vector<std::string>& gameFolders,
                            const std::string& texturePath, DecodedImages* shared = nullptr,
                            bool factsOnly = false, const TextureReading& reading = {});

// The textures read so far, per list of game folders and path; each is read
// once, on a thread of the cache's own, so that whoever draws never waits
// on a disk.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture, or null while it is still being read (the first call
    // starts the reading; so does a call after its pixels were let go).
    std::shared_ptr<const TextureLookup> Get(const std::vector<std::string>& gameFolders,
                                             const std::string& path,
                                             const TextureReading& reading = {});
    // The pixels went to the graphics card: the cache keeps what it knows of
    // the texture but not its pixels.
    void LetPixelsGo(const std::vector<std::string>& gameFolders, const std::string& path,
                     const TextureReading& reading = {});
    // Waits until every reading started has ended.
    void WaitForReadings();
    // Forgets what was read: the next Get reads the files again.
    void Clear();

private:
    static std::string Key(const std::vector<std::string>& gameFolders, const std::string& path,
                           const TextureReading& reading);
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<std::string, std::shared_ptr<const TextureLookup>> m_done;
    std::set<std::string> m_pending;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    unsigned m_generation = 0;  // readings of an older generation are dropped
    DecodedImages m_decoded;
    std::thread m_worker;
};

}  // namespace vexlume
