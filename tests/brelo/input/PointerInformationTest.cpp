#include "brelo/input/PointerInformation.h"

#include <gtest/gtest.h>

using brelo::PointerInformation;
using brelo::PointerPosition;
using brelo::Vector;

namespace {

void expectDefaultRecord(const PointerPosition& record) {
    EXPECT_EQ(0.0f, record.position.x);
    EXPECT_EQ(0.0f, record.position.y);
    EXPECT_EQ(0.0f, record.secondPosition.x);
    EXPECT_EQ(0.0f, record.previousPosition.y);
    EXPECT_EQ(1.0f, record.pressure);
    EXPECT_EQ(90.0f, record.altitude);
    EXPECT_EQ(0.0f, record.orientation);
    EXPECT_EQ(0.0f, record.spareValue);
    EXPECT_EQ(0.0, record.time);
    EXPECT_EQ(0, record.penEnd);
    EXPECT_EQ(0, record.device);
    EXPECT_EQ(0, record.flags);
    EXPECT_EQ(-1, record.pointerId);
}

PointerInformation penAndTouchList() {
    PointerInformation list;
    list.add({1, 1}, {1, 1}, 0.5f, 60.0f, 0.0f, 0.0f, 5.0, 1, 2, 0, 10);
    list.add({2, 2}, {2, 2}, 0.5f, 60.0f, 0.0f, 0.0f, 3.0, 2, 2, 0, 11);
    list.add({3, 3}, {3, 3}, 1.0f, 90.0f, 0.0f, 0.0f, 1.0, 0, 0, 0, 12);
    return list;
}

}  // namespace

TEST(PointerInformationTest, OutOfRangeIndexGivesTheDefaultRecord) {
    PointerInformation empty;
    EXPECT_EQ(0, empty.getCount());
    expectDefaultRecord(empty.get(0));

    const PointerInformation list = penAndTouchList();
    expectDefaultRecord(list.get(-1));
    expectDefaultRecord(list.get(3));
    EXPECT_EQ(12, list.get(2).pointerId);
}

TEST(PointerInformationTest, AddKeepsEveryFieldAndCopiesPositionToSecondPosition) {
    PointerInformation list;
    list.add({10, 20}, {7, 8}, 0.25f, 45.0f, 30.0f, 2.5f, 12.5, 2, 2, 0x21, 99);
    const PointerPosition record = list.get(0);
    EXPECT_EQ(10.0f, record.position.x);
    EXPECT_EQ(20.0f, record.position.y);
    EXPECT_EQ(10.0f, record.secondPosition.x);
    EXPECT_EQ(20.0f, record.secondPosition.y);
    EXPECT_EQ(7.0f, record.previousPosition.x);
    EXPECT_EQ(8.0f, record.previousPosition.y);
    EXPECT_EQ(0.25f, record.pressure);
    EXPECT_EQ(45.0f, record.altitude);
    EXPECT_EQ(30.0f, record.orientation);
    EXPECT_EQ(2.5f, record.spareValue);
    EXPECT_EQ(12.5, record.time);
    EXPECT_EQ(2, record.penEnd);
    EXPECT_EQ(2, record.device);
    EXPECT_EQ(0x21, record.flags);
    EXPECT_EQ(99, record.pointerId);

    // A record passed through keeps a second position that differs from its position.
    PointerPosition moved = record;
    moved.secondPosition = {1, 1};
    list.add(moved);
    EXPECT_EQ(1.0f, list.get(1).secondPosition.x);
}

TEST(PointerInformationTest, CountsAndEarliestTimes) {
    const PointerInformation list = penAndTouchList();
    EXPECT_EQ(1, list.countWithPenEnd(1));
    EXPECT_EQ(1, list.countWithPenEnd(2));
    EXPECT_EQ(1, list.countWithPenEnd(0));
    EXPECT_EQ(3.0, list.getEarliestTimeOfDevice(2));
    EXPECT_EQ(1.0, list.getEarliestTimeOfDevice(0));
    EXPECT_EQ(0.0, list.getEarliestTimeOfDevice(1));
    EXPECT_EQ(0.0, PointerInformation().getEarliestTimeOfDevice(2));

    // A negative time is still the earliest, not mistaken for "none found".
    PointerInformation negative;
    negative.add({0, 0}, {0, 0}, 1, 90, 0, 0, -2.0, 0, 1, 0, 1);
    negative.add({0, 0}, {0, 0}, 1, 90, 0, 0, 4.0, 0, 1, 0, 2);
    EXPECT_EQ(-2.0, negative.getEarliestTimeOfDevice(1));
}

TEST(PointerInformationTest, CopiesAreIndependent) {
    PointerInformation list = penAndTouchList();
    PointerInformation copy(list);
    list.add(PointerPosition{});
    EXPECT_EQ(3, copy.getCount());
    copy = list;
    EXPECT_EQ(4, copy.getCount());
    PointerInformation& self = copy;
    copy = self;
    EXPECT_EQ(4, copy.getCount());
    EXPECT_EQ(11, copy.get(1).pointerId);
}
