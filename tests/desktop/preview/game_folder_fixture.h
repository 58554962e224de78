#pragma once

// A game folder made for a test: loose files and .pk3 archives holding
// small images of known colours.
#include <zip.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <list>
#include <map>
#include <string>

#include "test_support.h"

namespace vexlume::test {

// A Targa image of the given pixels: uncompressed, 32 bits, bottom row first
// (the usual order), or run-length encoded one packet per pixel.
inline QByteArray TgaOf(const QImage& source, bool runLength = false) {
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes(18, '\0');
    bytes[2] = static_cast<char>(runLength ? 10 : 2);
    bytes[12] = static_cast<char>(image.width() & 0xff);
    bytes[13] = static_cast<char>(image.width() >> 8);
    bytes[14] = static_cast<char>(image.height() & 0xff);
    bytes[15] = static_cast<char>(image.height() >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* p = row + x * 4;
            if (runLength) bytes.append(static_cast<char>(0x80));  // a run of one
            bytes.append(static_cast<char>(p[2]));
            bytes.append(static_cast<char>(p[1]));
            bytes.append(static_cast<char>(p[0]));
            bytes.append(static_cast<char>(p[3]));
        }
    }
    return bytes;
}

inline QImage Filled(QColor colour, int size = 8) {
    QImage image(size, size, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

class GameFolder {
public:
    QString Path() const { return QString::fromStdString(m_dir.path().string()); }

    void Loose(const QString& name, const QByteArray& bytes) const {
        const QString path = Path() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // A zip archive holding the named entries.
    void Archive(const QString& archiveName, const std::map<std::string, QByteArray>& entries) {
        const QByteArray path = QFile::encodeName(Path() + "/" + archiveName);
        int error = 0;
        zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [name, bytes] : entries) {
            m_kept.push_back(bytes);  // the archive reads its sources when it is closed
            zip_source_t* source = zip_source_buffer(
                zip, m_kept.back().constData(), static_cast<zip_uint64_t>(m_kept.back().size()), 0);
            zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
        }
        zip_close(zip);
    }

private:
    TempDir m_dir;
    std::list<QByteArray> m_kept;
};

}  // namespace vexlume::test
