#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "marketsim/http_types.h"

// Services gone wrong, for the fault tests: any route of the simulator can be made to hang,
// break off, answer nothing, garbage, broken text, far too much, an error or a redirect loop,
// and where an archive belongs, something that is no archive or a hostile one. A fault that
// changes an answer starts from the service's real one.

namespace tovrel::marketsim {

class Server;

/// The ways a service goes wrong.
enum class Fault {
    Hang,          ///< never answers, until the server stops (at most kHangLimit)
    CutMidBody,    ///< announces its whole answer, sends half of it and closes the connection
    Empty,         ///< its status and headers with an empty body
    Garbage,       ///< its status and headers with bytes of no known format
    BadText,       ///< its answer with byte runs that are neither GBK nor UTF-8 put in
    Enormous,      ///< its answer again and again, chunked, to kEnormousBytes
    ServerError,   ///< 500 with an error page
    RedirectLoop,  ///< 302 back to the same address, every time
    NotZip,        ///< an HTML page where its archive belongs
    ZipBomb,       ///< a ZIP whose entry, named as its archive's, unpacks to kBombBytes
    EscapingZip,   ///< a ZIP whose entries lead out of the folder they are unpacked in
};

/// How long a hung answer waits for the server to stop.
inline constexpr std::chrono::seconds kHangLimit{120};
/// How much an enormous answer sends: past every reply limit of the program.
inline constexpr std::size_t kEnormousBytes = 48u << 20;
/// How much a ZIP bomb's entry unpacks to.
inline constexpr std::size_t kBombBytes = 128u << 20;
/// The file an escaping archive tries to put beside (and above) the folder it is unpacked in.
inline constexpr std::string_view kEscapedFileName = "tovrel-escaped.txt";

/// A short name of the fault for test names ("hang", "cut_mid_body" …).
std::string_view fault_name(Fault fault);

/// Makes the route of this method and path go wrong as the fault says, on the listeners given;
/// the handler that answers there now is wrapped.
void add_fault(Server& server, std::string_view method, std::string_view path, Fault fault,
               PathMatch match = PathMatch::Exact, Schemes schemes = Schemes::Both);

}  // namespace tovrel::marketsim
