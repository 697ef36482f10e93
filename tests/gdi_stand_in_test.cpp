// The Linux stand-in's GDI bitmaps behave as GDI's do where the editor relies on it.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cstdint>
#include <vector>

#include "win32_stand_in.h"

namespace {

TEST(GdiStandIn, ABitmapKeepsItsOwnCopyUntilDeleted) {
    std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    HBITMAP handle = CreateBitmap(2, 1, 1, 32, pixels.data());
    ASSERT_NE(handle, nullptr);
    pixels[0] = 99;
    const auto bitmap = win32_stand_in::bitmap(handle);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->bits, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(DeleteObject(handle), TRUE);
    EXPECT_FALSE(win32_stand_in::bitmap(handle).has_value());
    EXPECT_EQ(DeleteObject(handle), FALSE);
}

TEST(GdiStandIn, EmptyAndNegativeSizes) {
    HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr);
    ASSERT_NE(empty, nullptr);
    const auto bitmap = win32_stand_in::bitmap(empty);
    ASSERT_TRUE(bitmap.has_value());
    // A 0 by 0 request still yields a handle, to a 1 by 1 bitmap of one bit per pixel, while a
    // negative width yields none.
    EXPECT_EQ(bitmap->width, 1);
    EXPECT_EQ(bitmap->height, 1);
    EXPECT_EQ(bitmap->bitsPerPixel, 1u);
    DeleteObject(empty);
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
}

}  // namespace
#endif
