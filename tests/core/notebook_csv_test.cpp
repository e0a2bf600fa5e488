/*
 * Compares the comma-separated and tab-separated exports of one sample table, whose cells hold a
 * comma, quotes, a line break and an empty text.
 */
#include <gtest/gtest.h>

#include "files/notebook_csv.h"

namespace ampelora {
namespace {

const TextTable kTable{{"时间", "V, 电阻两端 (V)", "说\"明\""}, {"10:00:01", "1.50", "a\nb"}, {"10:00:02", "", "超量程"}};

TEST(NotebookCsv, BomCommasQuotingAndCrlf) {
    EXPECT_EQ(csv_text(kTable),
              "\xEF\xBB\xBF"
              "时间,\"V, 电阻两端 (V)\",\"说\"\"明\"\"\"\r\n"
              "10:00:01,1.50,\"a\nb\"\r\n"
              "10:00:02,,超量程\r\n");
    // A table without rows still yields the byte order mark.
    EXPECT_EQ(csv_text({}), "\xEF\xBB\xBF");
}

TEST(NotebookCsv, TabSeparatedForTheClipboard) {
    EXPECT_EQ(tab_text(kTable),
              "时间\tV, 电阻两端 (V)\t说\"明\"\n"
              "10:00:01\t1.50\ta b\n"
              "10:00:02\t\t超量程\n");
}

}  // namespace
}  // namespace ampelora
