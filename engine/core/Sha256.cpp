#include "engine/core/Sha256.h"

// The plain digest functions: the EVP ones first load OpenSSL's provider set and configuration, which costs
// the start-up milliseconds and megabytes for one hash.
#define OPENSSL_API_COMPAT 10101
#include <openssl/sha.h>

namespace Engine {

Sha256::Digest Sha256::Compute(const void* data, size_t size) {
    Digest digest{};
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, data, size);
    SHA256_Final(digest.data(), &context);
    return digest;
}

std::string Sha256::Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

}  // namespace Engine
