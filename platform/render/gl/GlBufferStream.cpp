/*
 * Allocates the storage with no data, then copies the source in steps of at most 4096 bytes: 10000
 * bytes go as 4096, 4096 and 1808.
 */
#include "platform/render/gl/GlBufferStream.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kPieceBytes = 4096;  // well inside what Mesa's call queue takes without waiting
} // namespace

void streamBufferData(unsigned target, size_t bytes, const void* data, unsigned usage) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
    const auto* from = static_cast<const unsigned char*>(data);
    // With zero bytes the loop never runs, so `data` is not read.
    for (size_t offset = 0; offset < bytes; offset += kPieceBytes) {
        const size_t piece = std::min(kPieceBytes, bytes - offset);
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(piece), from + offset);
    }
}

} // namespace engine
