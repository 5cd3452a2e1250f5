// The files the program carries inside itself (pictures and the resource
// description), generated at build time from resources/pictures and Qor.xrc.
#pragma once
#include <cstddef>

struct QorEmbeddedFile {
    const char* name;            // name in the in-memory file system
    const unsigned char* data;
    std::size_t size;
};

extern const QorEmbeddedFile kQorEmbeddedFiles[];
extern const std::size_t kQorEmbeddedFileCount;
