/*
 * Checks the answer-size filter that answer_size_filter builds from AnswerSizes. A page response
 * passes through it and comes back padded toward page_bytes by a trailing comment, with its
 * category id given a counter suffix when distinct_categories is on. The props-tool answer for
 * such a suffixed id is the catalogue text of the base id, followed by extra properties. A picture
 * grows to exactly picture_bytes. One filter object serves every call in order, so the counter
 * each page receives is the one the later props request names.
 */
#include "marketsim/answer_sizes.h"

#include <gtest/gtest.h>

#include "marketsim/category_catalog.h"
#include "marketsim/category_routes.h"
#include "marketsim/picture_routes.h"

namespace tovrel::marketsim {
namespace {

constexpr std::string_view kCid = "50010850";

// Wraps a body and content type in a Response, which the filter then rewrites in place.
Response answer(std::string body, std::string type) {
    Response res;
    res.set_text(std::move(body), std::move(type));
    return res;
}

Request get(std::string path, std::string query = "") {
    Request req;
    req.method = "GET";
    req.path = std::move(path);
    req.query = std::move(query);
    return req;
}

TEST(AnswerSizes, PagesCategoryAnswersAndPicturesGrowToTheSizesAsked) {
    AnswerSizes sizes;
    sizes.page_bytes = 4096;
    sizes.category_bytes = 16384;
    sizes.picture_bytes = 2048;
    sizes.distinct_categories = true;
    // The same filter handles both pages and the props request, so its counter runs 000000 then
    // 000001 across the loop below.
    const auto filter = answer_size_filter(sizes);
    const std::string page = "<div data-catid=\"" + std::string(kCid) + "\"></div>";

    // Every page served names a category of its own, and grows by a comment at its end.
    for (const char* counter : {"000000", "000001"}) {
        SCOPED_TRACE(counter);
        Response res = answer(page, "text/html; charset=gbk");
        filter(get("/item88", "id=1"), res);
        const std::string named = "data-catid=\"" + std::string(kCid) + counter + "\"";
        // rfind at position 0 is a prefix test: it gives 0 only when the body begins with the
        // renamed div followed by an opening comment.
        EXPECT_EQ(res.body.rfind("<div " + named + "></div><!--", 0), 0u);
        EXPECT_LE(res.body.size(), sizes.page_bytes);
        // Padding must land within 200 bytes below the cap; with 4096 the body is between 3897 and
        // 4096 bytes.
        EXPECT_GT(res.body.size(), sizes.page_bytes - 200);
        EXPECT_TRUE(res.body.ends_with("-->"));
    }

    // That category's answer is the original one, then properties no item uses.
    const std::string original = sim_category_text(kCid);
    const std::string cid = std::string(kCid) + "000001";
    Response props = answer("", "text/html; charset=utf-8");
    filter(get(std::string(kPropsToolPath), "act=props&cid=" + cid), props);
    // Puts the suffixed id in front of everything from the original answer's first comma. The last
    // two characters are left out of the prefix check because the grown answer keeps adding
    // entries before it closes with "]}".
    const std::string own = "{\"cid\":" + cid + original.substr(original.find(','));
    EXPECT_EQ(props.body.rfind(own.substr(0, own.size() - 2), 0), 0u);
    EXPECT_TRUE(props.body.ends_with("]}"));
    EXPECT_LE(props.body.size(), sizes.category_bytes);
    EXPECT_GT(props.body.size(), sizes.category_bytes - 1200);
    // The named property sits at the same offset as in the original, so the added properties come
    // only after the original ones.
    EXPECT_EQ(props.body.find("\"name\":\"品牌\""), own.find("\"name\":\"品牌\""));

    Response picture = answer("\xFF\xD8\xFF", "image/jpeg");
    filter(get(picture_path(kGoodPicture, "a.jpg")), picture);
    // A picture is padded to exactly the size asked, and its leading bytes are kept.
    EXPECT_EQ(picture.body.size(), sizes.picture_bytes);
    EXPECT_EQ(picture.body.substr(0, 3), "\xFF\xD8\xFF");
}

TEST(AnswerSizes, NothingAskedChangesNothing) {
    EXPECT_FALSE(changes_answers(AnswerSizes{}));
    AnswerSizes only_categories;
    only_categories.distinct_categories = true;
    EXPECT_TRUE(changes_answers(only_categories));
}

}  // namespace
}  // namespace tovrel::marketsim
