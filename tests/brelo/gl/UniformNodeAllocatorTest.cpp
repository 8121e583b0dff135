#include <cstring>
#include <thread>
#include <vector>

#include "brelo/gl/UniformValue.h"
#include "gtest/gtest.h"

namespace brelo::test {
namespace {

TEST(UniformNodeAllocatorTest, BlocksOfEverySizeAreUsableAndReused) {
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t bytes : {1u, 16u, 17u, 100u, 256u, 257u, 4000u}) {
        void* block = UniformNodePool::allocate(bytes);
        std::memset(block, 0xAB, bytes);
        blocks.emplace_back(block, bytes);
    }
    for (const auto& [block, bytes] : blocks) {
        UniformNodePool::deallocate(block, bytes);
    }
    // Many more blocks than the pool keeps, freed in one go.
    std::vector<void*> many;
    for (int i = 0; i < 500; ++i) {
        many.push_back(UniformNodePool::allocate(48));
    }
    for (void* block : many) {
        UniformNodePool::deallocate(block, 48);
    }
}

TEST(UniformNodeAllocatorTest, MapsKeepTheirValuesAndMayDieOnAnotherThread) {
    UniformVariableMap map;
    map.try_emplace(3, Matrix4());
    map.try_emplace(1, std::vector<float>{1.0f, 2.0f, 3.0f});
    map.try_emplace(7, Color(1, 2, 3, 4));
    UniformVariableMap copy = map;
    EXPECT_EQ(3u, copy.size());
    EXPECT_EQ(2.0f, std::get<std::vector<float>>(copy.at(1))[1]);
    EXPECT_TRUE(std::get<Color>(copy.at(7)) == Color(1, 2, 3, 4));
    std::thread other([moved = std::move(copy)]() mutable {
        moved.try_emplace(9, 1.5f);
        moved.clear();
    });
    other.join();
    EXPECT_EQ(3u, map.size());
}

}  // namespace
}  // namespace brelo::test
