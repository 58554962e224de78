#include "core/gamefs/game_files.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/gamefs/game_path.h"
#include "core/io/full_path.h"

namespace vexlume {

namespace {

// An archive's entries by the key its names match under.
struct ArchiveIndex {
    std::unordered_map<std::string, std::pair<std::uint64_t, std::string>> entries;
};

struct IndexedArchive {
    std::string stamp;  // the archive's when it was indexed
    std::shared_ptr<const ArchiveIndex> index;
};

std::mutex g_indexMutex;
std::map<std::string, IndexedArchive>& Indexes() {
    static std::map<std::string, IndexedArchive> indexes;
    return indexes;
}

std::string ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A loose file's bytes, at most maxBytes of them.
bool ReadLooseFile(const std::string& path, Bytes& bytes, std::string& problem,
                   std::int64_t maxBytes) {
    // Without waiting: a pipe in a game folder would keep the reader
    // waiting for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::string("it cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "it is not a regular file";
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        problem = "it is too large";
        return false;
    }
    Bytes read(static_cast<std::size_t>(st.st_size));
    std::size_t at = 0;
    while (at < read.size()) {
        const ssize_t got = ::read(fd, read.data() + at, read.size() - at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int error = got < 0 ? errno : 0;
            ::close(fd);
            problem = error != 0 ? std::string("it cannot be read: ") + std::strerror(error)
                                 : std::string("it became shorter while it was read");
            return false;
        }
        at += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes = std::move(read);
    return true;
}

// The archive's list of entries, made when it is first asked for or when
// the file changed; null with the reason when it cannot be opened.
std::shared_ptr<const ArchiveIndex> IndexOf(const std::string& path, std::string& problem,
                                            std::string* stamp = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    const std::string now = FileStampOf(st);
    if (stamp != nullptr) *stamp = now;
    {
        std::lock_guard<std::mutex> lock(g_indexMutex);
        auto it = Indexes().find(path);
        if (it != Indexes().end() && it->second.stamp == now) return it->second.index;
    }
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        problem = ZipError(error);
        return nullptr;
    }
    auto index = std::make_shared<ArchiveIndex>();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr) continue;
        // Of two entries with the same name the engine finds the later.
        index->entries[GameNameKey(name)] = {static_cast<std::uint64_t>(i), name};
    }
    zip_discard(zip);
    std::lock_guard<std::mutex> lock(g_indexMutex);
    Indexes()[path] = {now, index};
    return index;
}

// A loose file's name as the engine builds it: "\" read as "/", repeated
// separators made one.
std::string LooseName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

}  // namespace

void AddProblem(std::vector<std::string>& problems, const std::string& problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end())
        problems.push_back(problem);
}

GameFiles::GameFiles(std::vector<std::string> gameFolders)
    : m_folders(std::move(gameFolders)), m_places(SearchPlaces(m_folders)) {}

std::optional<GameFiles::Location> GameFiles::Locate(const std::string& name,
                                                     std::vector<std::string>* problems) const {
    const std::string key = GameNameKey(name);
    const std::string loose = LooseName(name);
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const SearchPlace& place = m_places[i];
        if (place.kind == SearchPlace::Kind::Folder) {
            const std::string path = place.path + "/" + loose;
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                return Location{i, 0, loose, path, path + "\n" + FileStampOf(st)};
            continue;
        }
        std::string problem;
        std::string stamp;
        const auto index = IndexOf(place.path, problem, &stamp);
        if (index == nullptr) {
            if (problems != nullptr)
                AddProblem(*problems,
                           "the archive " + place.path + " cannot be opened: " + problem);
            continue;
        }
        auto it = index->entries.find(key);
        if (it != index->entries.end())
            return Location{i, it->second.first, it->second.second, place.path,
                            place.path + "\n" + stamp + "\n" + std::to_string(it->second.first)};
    }
    return std::nullopt;
}

bool GameFiles::Read(const Location& location, Bytes& bytes, std::string& problem,
                     std::int64_t maxBytes) const {
    GameFileReader reader(*this);
    return reader.Read(location, bytes, problem, maxBytes);
}

GameFileReader::~GameFileReader() {
    Close();
    libdeflate_free_decompressor(m_inflater);
}

GameFileReader::GameFileReader(const GameFiles& files)
    : m_files(files), m_inflater(libdeflate_alloc_decompressor()) {}

// The entry's packed bytes read as they are stored and unpacked in one go,
// which takes a third of the time of unpacking them as a stream. Only an
// entry packed the usual way, without encryption, whose bytes unpack to
// exactly the size its archive gives; anything else (false) is read as a
// stream as before, which decides it as it always did. Like the stream (and
// the engine, which reads what a damaged entry unpacks to), the check sum is
// not compared.
namespace {

// Whether the sizes an archive claims for an entry can be true: its packed
// bytes within the archive, and its bytes within what they unpack to at
// most (stored: as many; deflated: deflate's 1032 to 1 at best, other
// methods alike, though the game reads none of them). A lying size would
// otherwise have its room taken before a byte is read: a pk3 of some bytes
// claiming hundreds of megabytes.
bool SizesHold(const zip_stat_t& stat, std::uint64_t archiveBytes) {
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    constexpr zip_uint64_t kBestRatio = 1032;
    if ((stat.valid & kNeeded) != kNeeded || stat.comp_size > archiveBytes) return false;
    if (stat.comp_method == ZIP_CM_STORE) return stat.size <= stat.comp_size;
    return stat.size / kBestRatio <= stat.comp_size;
}

}  // namespace

bool GameFileReader::InflateWhole(const zip_stat_t& stat, Bytes& bytes) {
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_INDEX | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if (m_inflater == nullptr || (stat.valid & kNeeded) != kNeeded ||
        stat.comp_method != ZIP_CM_DEFLATE ||
        ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) ||
        stat.comp_size > static_cast<zip_uint64_t>(SIZE_MAX))
        return false;
    zip_file_t* file = zip_fopen_index(m_zip, stat.index, ZIP_FL_COMPRESSED);
    if (file == nullptr) return false;
    m_packed.resize(static_cast<std::size_t>(stat.comp_size));
    const zip_int64_t got = zip_fread(file, m_packed.data(), stat.comp_size);
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(stat.comp_size)) return false;
    // Into the room the bytes already have: a reader's next file reuses it.
    bytes.resize(static_cast<std::size_t>(stat.size));
    std::size_t size = 0;
    return libdeflate_deflate_decompress(m_inflater, m_packed.data(), m_packed.size(), bytes.data(),
                                         bytes.size(), &size) == LIBDEFLATE_SUCCESS &&
           size == bytes.size();
}

void GameFileReader::Close() {
    if (m_zip != nullptr) zip_discard(m_zip);
    m_zip = nullptr;
    m_path.clear();
    m_stamp.clear();
}

bool GameFileReader::Read(const GameFiles::Location& location, Bytes& bytes, std::string& problem,
                          std::int64_t maxBytes) {
    const SearchPlace& place = m_files.Places().at(location.place);
    if (place.kind == SearchPlace::Kind::Folder)
        return ReadLooseFile(location.file, bytes, problem, maxBytes);
    // The archive as it is now: the one kept open only while unchanged.
    struct stat st {};
    const std::string stamp =
        ::stat(place.path.c_str(), &st) == 0 ? FileStampOf(st) : std::string();
    if (m_zip == nullptr || m_path != place.path || stamp.empty() || m_stamp != stamp) {
        Close();
        int error = 0;
        m_zip = zip_open(place.path.c_str(), ZIP_RDONLY, &error);
        if (m_zip == nullptr) {
            problem = "its archive cannot be opened: " + ZipError(error);
            return false;
        }
        m_path = place.path;
        m_stamp = stamp;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    bool ok = false;
    if (zip_stat_index(m_zip, location.entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > static_cast<zip_uint64_t>(maxBytes)) {
        problem = "it is damaged or too large";
    } else if (!SizesHold(stat, static_cast<std::uint64_t>(st.st_size))) {
        problem = "it is damaged: its archive claims more bytes for it than its data can hold";
    } else if (InflateWhole(stat, bytes)) {
        ok = true;
    } else if (zip_file_t* file = zip_fopen_index(m_zip, location.entry, 0)) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        ok = got == static_cast<zip_int64_t>(stat.size);
        if (!ok) {
            bytes.clear();
            problem = "it cannot be unpacked";
        }
    } else {
        problem = "it cannot be unpacked";
    }
    // A damaged archive is not kept: the next file opens it anew.
    if (!ok) Close();
    return ok;
}

std::vector<GameFiles::Listed> GameFiles::List(bool (*accept)(const std::string& key),
                                               std::vector<std::string>* problems) const {
    std::vector<Listed> listed;
    std::unordered_map<std::string, bool> seen;
    // The engine finds loose files by their spelling and archive entries in
    // any case; a name is taken where it is first found.
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const SearchPlace& place = m_places[i];
        if (place.kind == SearchPlace::Kind::Folder) {
            std::error_code ec;
            const std::filesystem::path root(place.path);
            for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end;
                 it.increment(ec)) {
                std::error_code kind;
                if (!it->is_regular_file(kind)) continue;
                const std::string name = it->path().lexically_relative(root).string();
                // The .pk3dir folders are places of their own.
                if (i + 1 < m_places.size() && name.find(".pk3dir/") != std::string::npos) continue;
                const std::string key = GameNameKey(name);
                if (!accept(key) || !seen.emplace(key, true).second) continue;
                listed.push_back(
                    {name, Location{i, 0, name, it->path().string(), it->path().string()}});
            }
            continue;
        }
        std::string problem;
        const auto index = IndexOf(place.path, problem);
        if (index == nullptr) {
            if (problems != nullptr)
                AddProblem(*problems,
                           "the archive " + place.path + " cannot be opened: " + problem);
            continue;
        }
        for (const auto& [key, entry] : index->entries) {
            if (!accept(key) || !seen.emplace(key, true).second) continue;
            listed.push_back(
                {entry.second, Location{i, entry.first, entry.second, place.path,
                                        place.path + "\n" + std::to_string(entry.first)}});
        }
    }
    return listed;
}

std::string GameFiles::ArchiveName(const Location& location) const {
    const SearchPlace& place = m_places.at(location.place);
    if (place.kind == SearchPlace::Kind::Folder) return {};
    return FileNameOf(place.path);
}

std::string GameFiles::LooseFile(const Location& location) const {
    const SearchPlace& place = m_places.at(location.place);
    if (place.kind != SearchPlace::Kind::Folder) return {};
    return location.file;
}

std::string GameFiles::Describe(const Location& location) const {
    const SearchPlace& place = m_places.at(location.place);
    if (place.kind == SearchPlace::Kind::Folder) return "loose file " + LooseFile(location);
    return "archive " + ArchiveName(location) + " of " + place.gameFolder;
}

std::string FileStampOf(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

std::string FolderList(const std::vector<std::string>& folders) {
    if (folders.empty()) return "no game folder";
    if (folders.size() == 1) return folders.front();
    std::string text;
    for (std::size_t i = 0; i + 1 < folders.size(); ++i) text += (i > 0 ? ", " : "") + folders[i];
    return text + " and " + folders.back();
}

}  // namespace vexlume
