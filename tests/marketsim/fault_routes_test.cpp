/*
 * Tests the faults that add_fault places in front of a route. Each case registers a route
 * answering a known text, adds one Fault on the same method and path, then checks what a fetch
 * sees: whether a reply with headers arrived, its status and its body. A second test builds a
 * deflated zip of zeros with the archive helpers and unpacks it under a cap larger than its
 * content, showing the archive is a valid one.
 */
#include "marketsim/fault_routes.h"

#include <string>

#include <gtest/gtest.h>

#include "core/platform/zip_extract.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "marketsim/archive_bytes.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kPath = "/faulty";
// Two lines followed by 4000 'a's; the BadText case expects its body to start from altered forms
// of these two lines.
const std::string kAnswer = "line one\nline two, with a comma\n" + std::string(4000, 'a');

struct Case {
    Fault fault;
    bool replied;  // the transfer ended with a reply
    int status;
};

// Each fault answers as it says, starting from the route's own answer.
TEST(FaultRoutes, EachFaultAnswersAsItSays) {
    const Case cases[] = {
        {Fault::CutMidBody, false, 0},   {Fault::Empty, true, 200},
        {Fault::Garbage, true, 200},     {Fault::BadText, true, 200},
        {Fault::Enormous, false, 0},     {Fault::ServerError, true, 500},
        {Fault::RedirectLoop, false, 0}, {Fault::NotZip, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(fault_name(c.fault)));
        test::WebSim sim;
        ASSERT_TRUE(sim.started());
        // The plain route is registered first, then the fault is added over the same method and
        // path.
        sim.server.on_get(std::string(kPath),
                          [](const Request&, Response& res) { res.set_text(kAnswer); });
        add_fault(sim.server, "GET", kPath, c.fault);
        const web::Reply reply = web::fetch(sim.context(), web::HttpFetchRequest(sim.http(kPath)));
        const std::string& headers = reply.headers;
        const std::string& body = reply.body;
        // CutMidBody, Enormous and RedirectLoop end without a reply, so headers stay empty; the
        // other faults reply with the listed status.
        EXPECT_EQ(!headers.empty(), c.replied);
        if (c.replied) {
            EXPECT_NE(headers.find(" " + std::to_string(c.status) + " "), std::string::npos);
        }
        switch (c.fault) {
            case Fault::Empty:
                EXPECT_EQ(body, "");
                break;
            case Fault::Garbage:
                // 64u << 10 is 65536 bytes.
                EXPECT_EQ(body.size(), 64u << 10);
                break;
            case Fault::BadText:
                EXPECT_TRUE(
                    body.starts_with("line one\x81\x20\nline two,\xFF with a comma\xC3\x28\n"));
                EXPECT_TRUE(body.ends_with("\xE4\xB8"));
                break;
            case Fault::NotZip:
            case Fault::ServerError:
                EXPECT_TRUE(body.starts_with("<html>"));
                break;
            default:
                EXPECT_EQ(body, "");
        }
    }
}

// The bomb's archive is a real one: unpacked without a cap, its entry is all the zeros.
TEST(FaultRoutes, ADeflatedArchiveOfZerosUnpacks) {
    test::TempHome home;
    // 3u << 20 is 3 MiB of zeros, and its deflated data must stay under 16 KiB.
    const DeflatedZeros zeros = deflate_zeros(3u << 20);
    EXPECT_LT(zeros.data.size(), 16u << 10);
    const auto archive = home.write("bomb.zip", deflated_zip("50010850.txt", zeros));
    // The 4 MiB cap is above the 3 MiB entry, so the one file is written out whole.
    const auto result = platform::extract_plain_files(archive, home.path(), 4u << 20);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(test::read_file(home.path() / "50010850.txt"), std::string(3u << 20, '\0'));
}

}  // namespace
}  // namespace tovrel::marketsim
