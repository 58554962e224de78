/*
 * Turns a path into the absolute, normalised form shown to users, and picks out a path's last
 * component.
 */
#include "core/io/full_path.h"

#include <filesystem>

namespace vexlume {

std::string FullPath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // lexically_normal keeps a trailing slash ("/maps/" stays so); the next loop strips it but
    // leaves a lone "/".
    std::string normal = absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

std::string FileNameOf(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vexlume
