/*
 * Turns an operation into a named host call and reads the answer by its type; an answer of another
 * type, including the empty one given without a host, becomes false, an empty text or 0.
 */
#include "core/AndroidPlatformSupport.h"

namespace Morvu {

AndroidHostSupport::NativeValue AndroidPlatformSupport::Call(NativeOp op, const Args& args) {
    return AndroidHostSupport::Call(Method(op).name, args);
}

bool AndroidPlatformSupport::Flag(NativeOp op, const Args& args) {
    auto v = Call(op, args);
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

std::string AndroidPlatformSupport::Text(NativeOp op, const Args& args) {
    auto v = Call(op, args);
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

float AndroidPlatformSupport::GetBannerHeight() {
    auto v = Call(NativeOp::GetBannerHeight);
    const float* f = std::get_if<float>(&v);
    return f ? *f : 0.0f;
}

}  // namespace Morvu
