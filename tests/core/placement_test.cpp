#include <gtest/gtest.h>

#include <memory>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/placement.h"

namespace ampelora {
namespace {

TEST(Placement, IdsAfterResetAndRheostatWires) {
    auto c = std::make_unique<Circuit>();
    auto r = place_element(*c, kResistor, 100, 100);
    ASSERT_TRUE(r.placed);
    EXPECT_EQ(c->two_obj[0].term1_id, 1);
    EXPECT_EQ(c->two_obj[0].term2_id, 2);
    EXPECT_EQ(c->two_obj[0].current_id, 3);
    EXPECT_EQ(gbk_to_utf8(c->two_obj[0].name), "电阻");
    ASSERT_TRUE(place_element(*c, kRheostat, 300, 100).placed);
    const HdbzqRecord& h = c->hdbzq[0];
    EXPECT_EQ(h.seg[0].end_a_id, 4);
    EXPECT_EQ(h.seg_current_id[3], 15);
    EXPECT_EQ(c->dianxian[0].current_id, 16);
    EXPECT_EQ(c->dianxian[2].current_id, 18);
    EXPECT_EQ(c->dianxian[2].state, kWireInternal);
    EXPECT_EQ(c->dianxian[0].end_a_id, h.seg[0].end_b_id);
    EXPECT_EQ(c->dianxian[0].end_b_id, h.seg[3].end_a_id);
}

}  // namespace
}  // namespace ampelora
