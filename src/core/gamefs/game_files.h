#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/gamefs/search_places.h"

struct zip;
struct zip_stat;
struct libdeflate_decompressor;

// The game's files as its engine finds them: the search places of a list of
// game folders (see core/gamefs/search_places.h), a name matched in a loose
// folder as the file system spells it and in an archive in any letter case
// with "\" and ":" read as "/". Archives are opened one at a time, to list
// their entries or to read one, so any number of them stays within the
// process's limit of open files; their lists are kept (and made anew when
// an archive changes on disk). Names are bytes, as the game's file system
// takes them (a Latin-1 name is found by its Latin-1 bytes). Safe to use
// from several threads.
namespace vexlume {

using Bytes = std::vector<std::uint8_t>;

class GameFiles {
public:
    explicit GameFiles(std::vector<std::string> gameFolders);

    const std::vector<std::string>& Folders() const { return m_folders; }
    const std::vector<SearchPlace>& Places() const { return m_places; }

    // Where a name was found.
    struct Location {
        std::size_t place = 0;    // index into Places()
        std::uint64_t entry = 0;  // the archive's entry
        std::string storedName;   // as the archive or the folder spells it
        std::string file;         // the loose file, or the archive
        std::string identity;     // the same for every spelling of the file as it is now
    };
    // The first place that holds `name`, in the engine's order; nothing when
    // none does. An archive that cannot be opened is passed over and named
    // in `problems`, once however often it is passed over.
    std::optional<Location> Locate(const std::string& name,
                                   std::vector<std::string>* problems = nullptr) const;
    // The file's bytes; false with the reason when they cannot be read.
    bool Read(const Location& location, Bytes& bytes, std::string& problem,
              std::int64_t maxBytes) const;

    // Every file of the game whose name passes `accept`, once, as the engine
    // would find it (the copy that wins), in no particular order.
    struct Listed {
        std::string name;  // as stored
        Location location;
    };
    std::vector<Listed> List(bool (*accept)(const std::string& key),
                             std::vector<std::string>* problems) const;

    // "archive pak0.pk3 of /usr/share/games/openarena/baseoa", or "loose
    // file /path/to/it".
    std::string Describe(const Location& location) const;
    std::string ArchiveName(const Location& location) const;
    std::string LooseFile(const Location& location) const;

private:
    std::vector<std::string> m_folders;
    std::vector<SearchPlace> m_places;
};

// Reads files of one GameFiles in turn, keeping the archive it last read
// from open while the next files come from it too: a run of files from one
// pk3 reads the archive's list of entries once (libzip reads the whole list
// at every opening, over a millisecond for a pk3 of a few thousand files).
// One archive open at the most, opened anew when it changed on disk. For
// one thread at a time.
class GameFileReader {
public:
    explicit GameFileReader(const GameFiles& files);
    ~GameFileReader();
    GameFileReader(const GameFileReader&) = delete;
    GameFileReader& operator=(const GameFileReader&) = delete;

    // As GameFiles::Read.
    bool Read(const GameFiles::Location& location, Bytes& bytes, std::string& problem,
              std::int64_t maxBytes);

private:
    void Close();
    bool InflateWhole(const struct zip_stat& stat, Bytes& bytes);

    const GameFiles& m_files;
    libdeflate_decompressor* m_inflater;
    Bytes m_packed;  // an entry's bytes as stored, kept for the next
    ::zip* m_zip = nullptr;
    std::string m_path;   // the open archive
    std::string m_stamp;  // and its version when it was opened
};

// The folders' names joined for a message: "a and b", or "no game folder".
std::string FolderList(const std::vector<std::string>& folders);

// A file as `st` found it: its device, inode, size and times of change. A
// new version of the file (rewritten, replaced, copied over keeping its
// time) has another stamp.
std::string FileStampOf(const struct stat& st);

// The problem of an archive that cannot be opened, as `problems` lists it:
// each archive once.
void AddProblem(std::vector<std::string>& problems, const std::string& problem);

}  // namespace vexlume
