// The layout helpers: rows and grids read right to left, columns and lists go down, and the
// cells land where the kit's widgets then place them.

#include <gtest/gtest.h>

#include "scenes/ui/layout.hpp"

using namespace vandrel::scenes;

TEST(PanelLayout, RowsAndGridsReadRightToLeftAndColumnsAndListsGoDown) {
  struct Case {
    const char* what;
    layout::Cell cell;
    glm::vec2 position;
  } cases[] = {
      // Two answers of 220 with 40 between: centres 130 either side, the first on the right.
      {"row first", layout::Row(2, {220, 96}, 40)[0], {130, 0}},
      {"row second", layout::Row(2, {220, 96}, 40)[1], {-130, 0}},
      {"row of one", layout::Row(1, {300, 96})[0], {0, 0}},
      {"column first", layout::Column(3, {100, 60}, 20)[0], {0, 80}},
      {"column last", layout::Column(3, {100, 60}, 20)[2], {0, -80}},
      // Four skins a row: index 5 is the second of the second row.
      {"grid", layout::Grid(4, {130, 136}, {20, 14}, {0, -175})[5], {75, -325}},
      {"bottom", layout::bottom({300, 96}), {0, vandrel::scenes::theme::space::kActionsBottom}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cell.position, c.position) << c.what;

  layout::List list(150, 20);
  EXPECT_EQ(list.next(80, 580).position, glm::vec2(0, -150));
  EXPECT_EQ(list.next(320, 560).position, glm::vec2(0, -250)) << "below the first, one gap down";
  EXPECT_EQ(list.next(10, 10).anchor, glm::vec2(0.5f, 1.0f)) << "items hang from the top centre";
}
