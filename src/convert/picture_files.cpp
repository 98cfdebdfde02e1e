/*
 * Names each picture by a hash of its bytes, so equal bytes lead to one file however often they
 * are added. The hash is looked up first; on a miss the bytes are recognised or converted, written
 * to the output, listed in the package if there is one, and remembered.
 */
#include "convert/picture_files.h"

#include <cstdio>

namespace qb::convert {
namespace {

bool startsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    if (bytes.size() < magic.size()) return false;
    for (size_t i = 0; i < magic.size(); ++i)
        if (bytes[i] != static_cast<uint8_t>(magic[i])) return false;
    return true;
}

std::string contentKey(std::span<const uint8_t> bytes) {
    uint64_t a = 0xCBF29CE484222325ull, b = 1469598103934665603ull ^ bytes.size();
    for (uint8_t byte : bytes) {
        a = (a ^ byte) * 0x100000001B3ull;
        b = (b + byte) * 0x9E3779B97F4A7C15ull;
    }
    // Two values of 16 hex digits each, plus the terminating zero, make 33.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

}  // namespace

std::optional<WebFile> webPictureOf(std::string_view className, std::span<const uint8_t> bytes,
                                    NoteArtist* artist) {
    // The bytes are copied up front because the caller owns the span, while a WebFile holds its
    // own string.
    const std::string own(bytes.begin(), bytes.end());
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return WebFile{own, "png", "image/png"};
    if (startsWith(bytes, "\xFF\xD8\xFF")) return WebFile{own, "jpg", "image/jpeg"};
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return WebFile{own, "gif", "image/gif"};
    if (artist) return artist->webPicture(className, bytes);
    return std::nullopt;
}

std::string PictureFiles::add(std::string_view className, std::span<const uint8_t> bytes) {
    const std::string key = contentKey(bytes);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    std::optional<WebFile> file = webPictureOf(className, bytes, artist_);
    // A failed picture is not remembered, so adding the same bytes again tries the conversion
    // again.
    if (!file) return {};
    // The whole key, so that two pictures kept apart never share a file.
    const std::string path = "pictures/" + key + "." + file->extension;
    // The key is recorded after the write: if the write throws, no later call is given the path of
    // a file that was not finished.
    write(path, *file);
    files_.emplace(key, path);
    return path;
}

void PictureFiles::write(const std::string& path, const WebFile& file,
                         const std::string& properties) {
    output_.write(path, file.bytes);
    if (package_) package_->addFile(path, file.mediaType, properties);
}

}  // namespace qb::convert
