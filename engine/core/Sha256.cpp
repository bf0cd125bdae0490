/*
 * Hashes a byte range in one OpenSSL call and writes digests out as hexadecimal text.
 */
#include "engine/core/Sha256.h"

#include <openssl/evp.h>

namespace Engine {

Sha256::Digest Sha256::Compute(const void* data, size_t size) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string Sha256::Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // The high half goes first: 0x3f gives '3', then 'f'.
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace Engine
