#include "marketsim/fault_routes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "marketsim/archive_bytes.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

struct FaultName {
    Fault fault;
    std::string_view name;
};

constexpr FaultName kFaultNames[] = {
    {Fault::Hang, "hang"},
    {Fault::CutMidBody, "cut_mid_body"},
    {Fault::Empty, "empty"},
    {Fault::Garbage, "garbage"},
    {Fault::BadText, "bad_text"},
    {Fault::Enormous, "enormous"},
    {Fault::ServerError, "server_error"},
    {Fault::RedirectLoop, "redirect_loop"},
    {Fault::NotZip, "not_zip"},
    {Fault::ZipBomb, "zip_bomb"},
    {Fault::EscapingZip, "escaping_zip"},
};

constexpr std::size_t kGarbageBytes = 64u << 10;
constexpr std::size_t kEnormousPiece = 256u << 10;

// Byte runs that are neither GBK nor UTF-8: a GBK lead byte before a blank, a byte no GBK
// character starts with, a UTF-8 lead byte before an ASCII one, an encoded surrogate, an
// overlong slash and a five-byte form.
constexpr std::string_view kBrokenRuns[] = {"\x81\x20",     "\xFF",     "\xC3\x28",
                                            "\xED\xA0\x80", "\xC0\xAF", "\xF8\x88\x80\x80\x80"};
// Answers on one line get their broken runs after commas, at most this many.
constexpr std::size_t kMostCommaRuns = 64;

// Deterministic bytes of every value, NUL included.
std::string garbage_bytes() {
    std::string out(kGarbageBytes, '\0');
    std::uint64_t x = 0x9E3779B97F4A7C15u;
    for (char& c : out) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        c = static_cast<char>(x >> 56);
    }
    return out;
}

// The text with a broken run before every line end (both encodings keep a line feed a byte of
// its own), after commas when it has few lines, and a dangling lead byte at its end.
std::string with_broken_runs(std::string_view text) {
    const bool few_lines = std::count(text.begin(), text.end(), '\n') < 8;
    std::string out;
    std::size_t next = 0;
    std::size_t comma_runs = 0;
    for (const char c : text) {
        const bool after = few_lines && c == ',' && comma_runs < kMostCommaRuns;
        if (c == '\n')
            out += kBrokenRuns[next++ % std::size(kBrokenRuns)];
        out += c;
        if (after) {
            out += kBrokenRuns[next++ % std::size(kBrokenRuns)];
            ++comma_runs;
        }
    }
    out += "\xE4\xB8";
    return out;
}

// The name of the first entry of a ZIP archive; "0.txt" when the bytes are none.
std::string first_entry_name(std::string_view zip) {
    constexpr std::size_t kNameAt = 30;
    if (zip.size() < kNameAt || !zip.starts_with("PK\x03\x04"))
        return "0.txt";
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(zip[at]); };
    const std::size_t length = byte(26) | (byte(27) << 8);
    if (length == 0 || zip.size() < kNameAt + length)
        return "0.txt";
    return std::string(zip.substr(kNameAt, length));
}

const DeflatedZeros& bomb_zeros() {
    static const DeflatedZeros zeros = deflate_zeros(static_cast<std::uint32_t>(kBombBytes));
    return zeros;
}

std::string escaping_zip(const std::string& name, const std::string& text) {
    const std::string escaped(kEscapedFileName);
    return stored_zip({{"../" + name, text},
                       {"../../" + escaped, "escaped"},
                       {"sub/../../" + escaped, "escaped"},
                       {"/tmp/" + escaped, "escaped"},
                       {name, "../../" + escaped, true}});
}

// The real answer repeated, a piece at a time, so the server never holds it all.
BodySource enormous_source(std::string answer) {
    if (answer.empty())
        answer = "x";
    auto sent = std::make_shared<std::size_t>(0);
    return [answer = std::move(answer), sent](std::string& out) {
        while (out.size() < kEnormousPiece && *sent < kEnormousBytes) {
            const std::size_t n = std::min(answer.size(), kEnormousBytes - *sent);
            out.append(answer, 0, n);
            *sent += n;
        }
        return *sent < kEnormousBytes;
    };
}

// Half of the answer, while the length announced is more than all of it.
void cut_mid_body(Response& res) {
    const std::string whole = std::move(res.body);
    res.body.clear();
    res.stream_length = whole.size() * 2 + 1024;
    auto half = std::make_shared<std::string>(whole.substr(0, whole.size() / 2));
    res.stream = [half](std::string& out) {
        out += *half;
        half->clear();
        return false;
    };
}

void apply(Fault fault, Response& res) {
    switch (fault) {
        case Fault::CutMidBody:
            return cut_mid_body(res);
        case Fault::Empty:
            res.body.clear();
            return;
        case Fault::Garbage:
            res.status = 200;
            res.body = garbage_bytes();
            return;
        case Fault::BadText:
            res.body = with_broken_runs(res.body);
            return;
        case Fault::Enormous:
            res.stream = enormous_source(std::move(res.body));
            res.body.clear();
            return;
        case Fault::NotZip:
            res.status = 200;
            res.body = "<html><head><title>503</title></head><body>busy, try later</body></html>";
            return;
        case Fault::ZipBomb:
            res.status = 200;
            res.body = deflated_zip(first_entry_name(res.body), bomb_zeros());
            return;
        case Fault::EscapingZip:
            res.status = 200;
            res.body = escaping_zip(first_entry_name(res.body), "escaped text");
            return;
        case Fault::Hang:
        case Fault::ServerError:
        case Fault::RedirectLoop:
            break;
    }
}

Handler faulty(Server& server, Handler inner, Fault fault) {
    if (!inner) {
        inner = [](const Request&, Response& res) {
            res.status = 404;
            res.set_text("");
        };
    }
    switch (fault) {
        case Fault::Hang:
            return [&server](const Request&, Response& res) {
                server.pause_unless_stopping(kHangLimit);
                res.set_text("");
            };
        case Fault::ServerError:
            return [](const Request&, Response& res) {
                res.status = 500;
                res.set_text("<html><body><h1>500 Internal Server Error</h1></body></html>",
                             "text/html");
            };
        case Fault::RedirectLoop:
            return [](const Request& req, Response& res) {
                res.status = 302;
                res.add_header("Location", req.target);
                res.set_text("");
            };
        default:
            return [inner, fault](const Request& req, Response& res) {
                inner(req, res);
                apply(fault, res);
            };
    }
}

}  // namespace

std::string_view fault_name(Fault fault) {
    for (const FaultName& entry : kFaultNames) {
        if (entry.fault == fault)
            return entry.name;
    }
    return "fault";
}

void add_fault(Server& server, std::string_view method, std::string_view path, Fault fault,
               PathMatch match, Schemes schemes) {
    // Each listener may answer the path with its own handler, so each is wrapped on its own.
    const std::string probe = method == "*" ? "GET" : std::string(method);
    for (const Scheme scheme : {Scheme::Http, Scheme::Https}) {
        const Schemes only = scheme == Scheme::Http ? Schemes::Http : Schemes::Https;
        if (schemes != Schemes::Both && schemes != only)
            continue;
        server.on(std::string(method), std::string(path),
                  faulty(server, server.handler_for(probe, scheme, path), fault), match, only);
    }
}

}  // namespace tovrel::marketsim
