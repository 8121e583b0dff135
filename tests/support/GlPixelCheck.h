#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brelo::test {

// RGBA pixels of the bound framebuffer, bottom row first as GL reads them.
std::vector<uint8_t> readBoundPixels(int x, int y, int width, int height);

// Every byte within tolerance of the expected one; the first differing pixel is named.
::testing::AssertionResult pixelsNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                                      int width, int tolerance);

// A width x height buffer of one colour.
std::vector<uint8_t> solidPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace brelo::test
