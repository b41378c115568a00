#include "core/web/host_pacer.h"

#include <future>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::web {
namespace {

using std::chrono::milliseconds;
using Clock = HostPacer::Clock;

constexpr auto kBound = std::chrono::seconds(60);  // far beyond any sane wake-up

// A pacer on a clock the test moves; its waits only record where they would end.
struct PacerOnFakeClock {
    PacerOnFakeClock()
        : pacer([this] { return now; },
                [this](Clock::time_point until, CancelToken* cancel) {
                    waits.push_back(until);
                    return cancel == nullptr || !cancel->cancelled();
                }) {}

    Clock::time_point now = Clock::time_point() + std::chrono::hours(1);
    std::vector<Clock::time_point> waits;
    HostPacer pacer;
};

TEST(HostPacer, TurnsOfOneHostLieTheDelayApartAndHostsDoNotWaitForEachOther) {
    PacerOnFakeClock f;
    const Clock::time_point t0 = f.now;
    f.pacer.set_delay(milliseconds(500));
    EXPECT_EQ(f.pacer.take_turn("a.example"), t0);
    EXPECT_EQ(f.pacer.take_turn("a.example"), t0 + milliseconds(500));
    EXPECT_EQ(f.pacer.take_turn("a.example"), t0 + milliseconds(1000));
    EXPECT_EQ(f.pacer.take_turn("b.example"), t0) << "another host is free at once";

    // Time passing frees a host: the next turn is the later of now and its next free turn.
    f.now = t0 + milliseconds(1200);
    EXPECT_EQ(f.pacer.take_turn("a.example"), t0 + milliseconds(1500));
    f.now = t0 + milliseconds(5000);
    EXPECT_EQ(f.pacer.take_turn("a.example"), f.now);
}

TEST(HostPacer, NoDelayNeverWaits) {
    PacerOnFakeClock f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.pacer.take_turn("a.example"), f.now);
        EXPECT_TRUE(f.pacer.wait_turn("a.example", nullptr));
    }
    EXPECT_TRUE(f.waits.empty());
    EXPECT_EQ(f.pacer.hosts(), 0u);

    // Turning the delay off forgets the turns taken while it was on.
    f.pacer.set_delay(milliseconds(300));
    f.pacer.take_turn("a.example");
    f.pacer.set_delay(milliseconds(0));
    EXPECT_EQ(f.pacer.hosts(), 0u);
    f.pacer.set_delay(milliseconds(-5));
    EXPECT_EQ(f.pacer.delay(), milliseconds(0));
}

TEST(HostPacer, WaitsEndAtTheTurnOrTheDeadlineAndACancelSkipsThem) {
    PacerOnFakeClock f;
    const Clock::time_point t0 = f.now;
    f.pacer.set_delay(milliseconds(400));
    EXPECT_TRUE(f.pacer.wait_turn("a.example", nullptr));  // free: no wait
    EXPECT_TRUE(f.pacer.wait_turn("a.example", nullptr));
    EXPECT_TRUE(f.pacer.wait_turn("a.example", nullptr, t0 + milliseconds(100)));
    ASSERT_EQ(f.waits.size(), 2u);
    EXPECT_EQ(f.waits[0], t0 + milliseconds(400));
    EXPECT_EQ(f.waits[1], t0 + milliseconds(100)) << "never past the deadline";

    CancelToken token;
    token.cancel();
    EXPECT_FALSE(f.pacer.wait_turn("a.example", &token));
    EXPECT_EQ(f.waits.size(), 2u) << "a cancelled token takes no turn";
}

TEST(HostPacer, WorkersAskingAtOnceGetDistinctTurns) {
    PacerOnFakeClock f;
    const Clock::time_point t0 = f.now;
    f.pacer.set_delay(milliseconds(250));
    constexpr int kWorkers = 5;
    constexpr int kEach = 20;
    std::vector<std::future<std::vector<Clock::time_point>>> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.push_back(std::async(std::launch::async, [&f] {
            std::vector<Clock::time_point> turns;
            for (int i = 0; i < kEach; ++i)
                turns.push_back(f.pacer.take_turn("shop.example"));
            return turns;
        }));
    }
    std::set<Clock::time_point> all;
    for (auto& worker : workers) {
        for (const Clock::time_point turn : worker.get())
            all.insert(turn);
    }
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kWorkers * kEach));
    EXPECT_EQ(*all.begin(), t0);
    EXPECT_EQ(*all.rbegin(), t0 + milliseconds(250) * (kWorkers * kEach - 1))
        << "every turn a delay after the one before";
}

TEST(HostPacer, ACancelEndsARealWaitAtOnce) {
    HostPacer pacer;
    pacer.set_delay(std::chrono::minutes(10));
    pacer.take_turn("a.example");
    CancelToken token;
    auto waiting =
        std::async(std::launch::async, [&] { return pacer.wait_turn("a.example", &token); });
    token.cancel();
    ASSERT_EQ(waiting.wait_for(kBound), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
}

TEST(HostPacer, HostOfAddress) {
    struct Case {
        const char* url;
        const char* host;
    };
    const Case cases[] = {
        {"http://Item.Example.com/item.htm?id=1", "item.example.com"},
        {"https://127.0.0.1:8443/x", "127.0.0.1:8443"},
        {"http://user:pw@host.example:81", "host.example:81"},
        {"host.example/path", "host.example"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(host_of_address(c.url), c.host);
    }
}

}  // namespace
}  // namespace tovrel::web
