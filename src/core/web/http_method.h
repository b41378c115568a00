#pragma once

#include <string_view>

// The request methods the program sends.

namespace tovrel::web {

/// GET or POST; every request routine takes one of these.
enum class HttpMethod {
    Get,
    Post,
};

/// The method's name on the request line ("GET", "POST").
constexpr std::string_view method_name(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

}  // namespace tovrel::web
