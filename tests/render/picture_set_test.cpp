// Loading the picture set: bitmaps only, see-through key, and a failing
// file that stops the loading where it is.
#include <gtest/gtest.h>

#include <QFile>

#include "render/picture_set.h"
#include "test_pictures.h"

namespace ampelora::test {
namespace {

// Slots run from 1 to 29 with no file for 22, which gives the 28 files; 0, 22 and 30 must stay
// null.
TEST(PictureSet, LoadsEveryFileIntoItsSlotWithTheBottomLeftColourSeeThrough) {
    const PictureFolder folder;
    PictureSet set;
    EXPECT_EQ(set.load_picture_set(folder.base()), std::nullopt);
    EXPECT_EQ(picture_files().size(), 28u);
    for (const SlotPicture& p : slot_pictures()) {
        SCOPED_TRACE(p.slot);
        const QImage& image = set.slot(p.slot);
        ASSERT_EQ(image.size(), QSize(p.width, p.height));
        // Both corners lie on the one-pixel key border that make_picture leaves. The top right one
        // shows that the key is cleared wherever it occurs, not just at the bottom left pixel it
        // is read from; (1, 1) is the first pixel inside the border.
        EXPECT_EQ(qAlpha(image.pixel(0, p.height - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(p.width - 1, 0)), 0);
        EXPECT_EQ(image.pixel(1, 1), slot_color(p.slot));
    }
    EXPECT_TRUE(set.slot(0).isNull());
    EXPECT_TRUE(set.slot(22).isNull());
    EXPECT_TRUE(set.slot(30).isNull());
}

TEST(PictureSet, AFailingFileStopsTheLoadingAndLaterSlotsKeepTheirPictures) {
    const PictureFolder first;
    PictureSet set;
    ASSERT_EQ(set.load_picture_set(first.base()), std::nullopt);

    // A second folder whose pictures are one pixel wider, slot 10 missing.
    const PictureFolder second;
    // The extra column tells which folder a slot was loaded from: slot 2 is 134 wide from the
    // first and 135 from the second.
    for (const SlotPicture& p : slot_pictures()) {
        SlotPicture wider = p;
        wider.width += 1;
        second.write(p.slot, make_picture(wider));
    }
    QFile::remove(QString::fromStdString(second.base()) + QStringLiteral("/obj/超级电源1.obj"));
    const std::optional<std::string> error = set.load_picture_set(second.base());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("超级电源1.obj"), std::string::npos);
    for (const SlotPicture& p : slot_pictures()) {
        SCOPED_TRACE(p.slot);
        // Files load in slot order, so slots below 10 were already replaced when the missing file
        // ended the loading, while 10 and above keep the first folder's width.
        EXPECT_EQ(set.slot(p.slot).width(), p.width + (p.slot < 10 ? 1 : 0));
    }
}

TEST(PictureSet, OnlyBitmapsAreTaken) {
    const PictureFolder folder;
    // The table is not indexed by slot: it starts 1, 3, 4, 5, so entry 3 is slot 5.
    const SlotPicture& dry_cell = slot_pictures()[3];
    ASSERT_EQ(dry_cell.slot, 5);
    folder.write(5, make_picture(dry_cell), "PNG");
    PictureSet set;
    const std::optional<std::string> error = set.load_picture_set(folder.base());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("干电池1.obj"), std::string::npos);
    // Slot 4 loads before the PNG is met; slot 5 had no earlier picture to keep in this new set.
    EXPECT_FALSE(set.slot(4).isNull());
    EXPECT_TRUE(set.slot(5).isNull());
}

TEST(PictureSet, AFolderWithoutPicturesFailsAtTheFirstFile) {
    PictureSet set;
    const std::optional<std::string> error = set.load_picture_set("/nonexistent-base");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("普通电阻1.obj"), std::string::npos);
    for (int slot = 0; slot < PictureSet::kSlots; ++slot) EXPECT_TRUE(set.slot(slot).isNull());
}

}  // namespace
}  // namespace ampelora::test
