#include "marketsim/routes_pool.h"

#include <set>

#include <gtest/gtest.h>

#include "core/app/update_notice.h"
#include "core/generation/item/item_source.h"
#include "core/web/credential_pool.h"
#include "support/web_sim.h"

namespace tovrel::marketsim {
namespace {

// The tests' pool keeps a key for every item source, the open platform's too; the demo's pool
// holds only keys whose sources serve pages, so no item depends on the key its worker draws.
TEST(DemoPool, HoldsOnlyKeysWhoseSourcesServePages) {
    struct Case {
        const char* name;
        PoolEntries entries;
        bool open_platform;
    };
    const Case cases[] = {
        {"the tests' pool keeps one key per source", PoolEntries::All, true},
        {"the demo's pool", PoolEntries::PageSources, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WebSim sim;
        ASSERT_TRUE(sim.started());
        add_pool_routes(sim.server, c.entries);
        const auto pool = web::load_credential_pool(sim.context(), sim.endpoints);
        ASSERT_TRUE(pool.has_value());
        std::set<generation::ItemSourceKind> kinds;
        for (const auto& entry : pool->entries())
            kinds.insert(generation::item_source_kind(entry.key));
        EXPECT_TRUE(kinds.contains(generation::ItemSourceKind::ItemGetService));
        EXPECT_TRUE(kinds.contains(generation::ItemSourceKind::EncipheredAddress));
        EXPECT_EQ(kinds.contains(generation::ItemSourceKind::OpenPlatform), c.open_platform);
        EXPECT_FALSE(app::update_available(*pool)) << "the pool carries the current version";
    }
}

}  // namespace
}  // namespace tovrel::marketsim
