#pragma once

#include <QString>
#include <optional>

// How each effect file was last seen, kept in the settings store (group
// "File Views"), since the effect file holds no view state: the preview's
// camera, the playback time (and whether it played) and the layer chosen,
// for the files most
// recently left, most recent first.
struct FileView {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float fov = 0.0f;
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    float time = 0.0f;  // seconds on the preview's clock
    bool playing = true;
    int layer = 0;
};

class FileViews {
public:
    // The files kept; the one left longest ago goes first.
    static constexpr int kMaxFiles = 32;

    // The view the file was left with, if kept (the path as the document
    // holds it, in the file system's bytes).
    static std::optional<FileView> Find(const QString& path);
    static void Remember(const QString& path, const FileView& view);
};
