/*
 * Keeps the recent-file list in memory and mirrors it to the settings store's "Recent File List"
 * group, as File1, File2 and so on. ReadList loads the list and records what the store holds. Add
 * and Remove change only the copy in memory. WriteList writes back only when the list differs from
 * that record. DisplayName shortens a path for the menu, counting UTF-8 characters rather than
 * bytes.
 */
#include "desktop/settings/recent_file_list.h"

#include <QFile>
#include <QSettings>

#include "desktop/settings/settings_store.h"

#include <algorithm>

namespace {

QSettings OpenStore() { return OpenSettingsStore(); }

// Keys are one-based: index 0 is File1.
QString KeyFor(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

void RecentFileList::ReadList() {
    m_entries.clear();
    QSettings store = OpenStore();
    store.beginGroup("Recent File List");
    for (int i = 0; i < kMaxEntries; ++i) {
        QString value = store.value(KeyFor(i)).toString();
        // Empty or absent keys are skipped, so gaps in the stored numbering close up. A path
        // stored twice is kept once, at its first position.
        if (value.isEmpty()) continue;
        std::string path = QFile::encodeName(value).toStdString();
        if (std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
    // This record is what lets WriteList skip the write when nothing changed.
    m_stored = m_entries;
}

void RecentFileList::WriteList() {
    // Before any ReadList, m_stored holds no value and so never equals the list, so the first
    // WriteList always writes.
    if (m_stored == m_entries) return;
    QSettings store = OpenStore();
    store.beginGroup("Recent File List");
    for (int i = 0; i < kMaxEntries; ++i) {
        // Keys past the list's end are removed so that a shorter list leaves no old entries. For
        // example, three entries write File1 to File3 and remove File4.
        if (static_cast<std::size_t>(i) < m_entries.size())
            store.setValue(KeyFor(i), QFile::decodeName(QByteArray::fromStdString(m_entries[i])));
        else
            store.remove(KeyFor(i));
    }
    store.endGroup();
    store.sync();
    m_stored = m_entries;
}

void RecentFileList::Add(const std::string& fullPath) {
    // Removing every copy first, then inserting at the front, moves a path already listed to the
    // top instead of duplicating it.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), fullPath), m_entries.end());
    m_entries.insert(m_entries.begin(), fullPath);
    // Trimming to kMaxEntries drops the oldest entries, which sit at the back.
    if (m_entries.size() > static_cast<std::size_t>(kMaxEntries)) m_entries.resize(kMaxEntries);
}

void RecentFileList::Remove(std::size_t index) {
    // An index out of range is ignored.
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<long>(index));
}

namespace {

// The number of characters (code points) of UTF-8 text; a byte that does
// not continue a character counts as one.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The first `limit` characters of text, never cutting one in two.
std::string FirstCharacters(const std::string& text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Stops at the byte that starts character number limit + 1, so the cut falls just
            // before a character begins. A limit of 0 returns an empty string.
            if (count == limit) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

}  // namespace

std::string RecentFileList::DisplayName(const std::string& fullPath, const std::string& currentDir,
                                        std::size_t maxLength) {
    std::string::size_type slash = fullPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash);
    std::string name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // A file in currentDir shows only its name. An empty currentDir never matches, so a path with
    // no slash, whose folder is empty, is not taken as local.
    if (!currentDir.empty() && folder == currentDir) return FirstCharacters(name, maxLength);
    if (Characters(fullPath) <= maxLength) return fullPath;
    // When the name plus a few characters of slashes and "..." would not fit, only the name is
    // shown, cut to maxLength.
    if (Characters(name) + 5 > maxLength) return FirstCharacters(name, maxLength);

    // Keep the first folder and as many of the last folders as fit, with
    // "..." in between.
    std::string::size_type firstEnd = fullPath.find('/', 1);
    // head is the first folder with its leading slash, for example "/home" for
    // "/home/user/maps/fire.vxl". It is empty when there is no slash after the first character.
    std::string head = firstEnd == std::string::npos ? std::string() : fullPath.substr(0, firstEnd);
    std::string tail = "/" + name;
    std::string::size_type cut = slash;
    for (;;) {
        if (cut == 0 || cut == std::string::npos) break;
        std::string::size_type prev = fullPath.find_last_of('/', cut - 1);
        // Walks folders leftward from the name and stops before reaching the first folder, which
        // head already shows.
        if (prev == std::string::npos || prev < firstEnd) break;
        std::string longer = fullPath.substr(prev, fullPath.size() - prev);
        // The 4 counts the "/..." placed between head and tail.
        if (Characters(head) + 4 + Characters(longer) > maxLength) break;
        tail = longer;
        cut = prev;
    }
    // For "/home/user/maps/fire.vxl" with maxLength 20, adding "/maps" would make 5 + 4 + 14 = 23
    // characters, so the loop stops. The result is "/home/.../fire.vxl", 18 characters.
    std::string shortened = head + "/..." + tail;
    // If even head with the name does not fit, the head is dropped.
    if (Characters(shortened) > maxLength) shortened = "..." + tail;
    return FirstCharacters(shortened, maxLength);
}
