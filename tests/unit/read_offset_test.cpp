#include "platform/port_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace kokbul {
namespace {

// A file's offset as the system would report it, and how often it is asked.
struct FileOffset {
  std::optional<std::int64_t> now;
  int asked = 0;

  auto ask() {
    return [this] {
      ++asked;
      return now;
    };
  }
};

TEST(ReadOffset, GivesBackToTheAbsolutePlaceTheLastReadLeft) {
  FileOffset file{132};
  ReadOffset offset;
  offset.after_read(132, file.ask());
  // Reads in a row add up; nothing asks the system again.
  offset.after_read(132, file.ask());
  offset.after_read(20, file.ask());
  EXPECT_EQ(file.asked, 1);
  EXPECT_EQ(offset.give_back_target(284, 30), std::optional<std::int64_t>(254));
  EXPECT_EQ(offset.give_back_target(284, 284), std::optional<std::int64_t>(0));
}

TEST(ReadOffset, MovesNothingOnceTheOffsetIsNoLongerWhereTheLastReadLeftIt) {
  FileOffset file{132};
  ReadOffset offset;
  EXPECT_EQ(offset.give_back_target(0, 10), std::nullopt);  // nothing read yet
  offset.after_read(132, file.ask());
  // Standard output is the same open file: the program's own writes have
  // moved the offset past what it read.
  EXPECT_EQ(offset.give_back_target(132 + 70, 10), std::nullopt);
  EXPECT_EQ(offset.give_back_target(100, 10), std::nullopt);
  EXPECT_EQ(offset.give_back_target(132, 133), std::nullopt);  // before the file's start
}

TEST(ReadOffset, AsksTheSystemAgainAfterAWriteOrACommandMayHaveMovedIt) {
  FileOffset file{132};
  ReadOffset offset;
  offset.after_read(132, file.ask());
  offset.may_have_moved();
  file.now = 132 + 70 + 40;  // a write of 70 bytes, then a read of 40
  offset.after_read(40, file.ask());
  EXPECT_EQ(file.asked, 2);
  EXPECT_EQ(offset.give_back_target(242, 40), std::optional<std::int64_t>(202));
  // A system that cannot say leaves nothing to give back.
  offset.may_have_moved();
  file.now = std::nullopt;
  offset.after_read(10, file.ask());
  EXPECT_EQ(offset.give_back_target(252, 10), std::nullopt);
}

}  // namespace
}  // namespace kokbul
