/*
 * Reads at most 16 leading bytes of a file and answers a match with a placeholder picture,
 * anything else with null.
 */
#include "SignaturePictures.h"

#include <cstring>
#include <fstream>
#include <memory>

namespace {
class SniffedPicture : public QorPicture {
public:
    bool IsValid() const override { return true; }
    // Zero even though IsValid is true: the size is not read from the file.
    int Width() const override { return 0; }
    int Height() const override { return 0; }
};
}  // namespace

QorPicturePtr QorSignaturePictureLoader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    char head[16] = {};
    in.read(head, sizeof head);
    // A shorter file fails the read, yet gcount still tells how many bytes arrived.
    std::string h(head, size_t(in.gcount()));
    // The length is explicit because some signatures contain zero bytes, where a C string would
    // end.
    auto starts = [&](const char* prefix, size_t n) { return h.size() >= n && std::memcmp(h.data(), prefix, n) == 0; };
    bool known = starts("\x89PNG\r\n\x1a\n", 8) || starts("GIF8", 4) || starts("\xff\xd8\xff", 3) ||
                 starts("BM", 2) || starts("II*\0", 4) || starts("MM\0*", 4) || starts("\0\0\1\0", 4) ||
                 (h.size() >= 2 && h[0] == '\x0a' && h[1] <= 5) ||
                 (h.size() >= 2 && h[0] == 'P' && h[1] >= '1' && h[1] <= '6') || starts("/* XPM */", 9) ||
                 starts("#define", 7);
    return known ? std::make_shared<SniffedPicture>() : nullptr;
}
