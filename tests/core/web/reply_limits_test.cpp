#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/web/fetch.h"
#include "core/web/reply_limits.h"
#include "core/web/request_presets.h"
#include "support/web_sim.h"

namespace tovrel::web {
namespace {

// Replies far past the limits. One announces its length and then sends a little and stalls:
// taken in, it would hold the request until its time-out, so only a refusal at the headers
// ends it at once. One sends without a length, a megabyte at a time for as long as it is read
// (at most 64 pieces): it must be cut off at the limit, not read to its end.
class ReplyLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        sim.server.on_get("/announced-huge",
                          [this](const marketsim::Request&, marketsim::Response& res) {
                              res.set_text("", "image/jpeg");
                              res.stream_length = std::uint64_t{1} << 40;  // a terabyte
                              auto first = std::make_shared<bool>(true);
                              res.stream = [this, first](std::string& out) {
                                  if (*first) {
                                      *first = false;
                                      out.assign(1024, 'x');
                                      return true;
                                  }
                                  // Bounded: the server's stop or a minute ends the stall.
                                  sim.server.pause_unless_stopping(std::chrono::seconds(60));
                                  return false;
                              };
                          });
        sim.server.on_get("/endless", [this](const marketsim::Request&, marketsim::Response& res) {
            res.set_text("", "image/jpeg");
            auto pieces = std::make_shared<int>(0);
            res.stream = [this, pieces](std::string& out) {
                out.assign(kPiece, 'y');
                sent_bytes += kPiece;
                return ++*pieces < kMostPieces;
            };
        });
    }

    static constexpr std::size_t kPiece = 1u << 20;
    static constexpr int kMostPieces = 64;
    test::WebSim sim;
    std::atomic<std::size_t> sent_bytes{0};
};

TEST_F(ReplyLimitsTest, AnAnnouncedLengthOverTheLimitIsRefusedBeforeItsBody) {
    struct Case {
        const char* name;
        ReplyKind kind;
    };
    const Case cases[] = {{"page", ReplyKind::Page}, {"picture", ReplyKind::Picture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r = HttpFetchRequest(sim.http("/announced-huge"));
        r.reply_kind = c.kind;
        r.timeout = std::chrono::seconds(30);
        const Reply reply = fetch(sim.context(), r);
        EXPECT_FALSE(reply.ok);
        EXPECT_FALSE(reply.timed_out);  // ended by the refusal, not by waiting for the body
        EXPECT_EQ(reply.body, "");
    }
}

TEST_F(ReplyLimitsTest, AReplyWithoutALengthStopsAtTheLimit) {
    struct Case {
        const char* name;
        ReplyKind kind;
    };
    const Case cases[] = {{"page", ReplyKind::Page}, {"picture", ReplyKind::Picture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_bytes = 0;
        Request r = HttpFetchRequest(sim.http("/endless"));
        r.reply_kind = c.kind;
        r.timeout = std::chrono::seconds(60);
        const Reply reply = fetch(sim.context(), r);
        EXPECT_FALSE(reply.ok);
        EXPECT_FALSE(reply.timed_out);
        EXPECT_EQ(reply.body, "");
        // The server writes ahead into the connection's buffers, but never the whole reply.
        EXPECT_LT(sent_bytes.load(), kPiece * kMostPieces);
    }
}

}  // namespace
}  // namespace tovrel::web
