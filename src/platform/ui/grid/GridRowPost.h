#pragma once

#include <functional>

namespace ui {

class DbGrid;

// Posts the row being edited when the user moves to another row of `grid`, in place of the query's own
// post: false keeps the grid on that row (the handler has told the user why).
void setRowPost(DbGrid* grid, std::function<bool()> post);

} // namespace ui
